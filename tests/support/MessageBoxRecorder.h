// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Records the message boxes shown while it lives instead of opening them.

#include "platform/MessageBox.h"

#include <string>
#include <vector>

namespace testsupport {

struct RecordedBox {
  std::string caption;
  std::string text;
  platform::BoxIcon icon;
};

class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  const std::vector<RecordedBox>& boxes() const { return boxes_; }

 private:
  std::vector<RecordedBox> boxes_;
  platform::MessageBoxSink previous_;
};

}  // namespace testsupport
