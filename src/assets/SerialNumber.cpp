#include "assets/SerialNumber.h"

uint64_t NextSerialNumber() {
  static uint64_t last = 0;
  return ++last;
}
