// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "app/Entry.h"

#include "config/XmlAccess.h"
#include "platform/MessageBox.h"

#include <cstdio>
#include <new>

namespace {

// Runs the game behind a last line of error handling. RunApplication makes the application through
// the factory and returns its exit code; whatever escapes is turned into text by
// DescribeFatalError, shown in a box, and ends in code 1.
const char* const kCaption = "Guppex";

std::string HexCode(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", code);
  return text;
}

}  // namespace

std::string DescribeFatalError(const std::exception_ptr& error) {
  try {
    // Rethrowing lets the handlers sort the error by type; bad_alloc stands before its base
    // std::exception, which would otherwise take it.
    std::rethrow_exception(error);
  } catch (const XmlError& e) {
    return std::string(e.what()) + "\n\nError code: " + HexCode(static_cast<uint32_t>(e.code()));
  } catch (const std::bad_alloc&) {
    return "Out of memory.\n\nError code: " + HexCode(static_cast<uint32_t>(E_OUTOFMEMORY));
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error.";
  }
}

int RunApplication(const ApplicationFactory& factory) {
  try {
    std::unique_ptr<GLApplication> application;
    // Running out of memory here leaves application null, so the check below reports it; other
    // errors reach the outer handler.
    try {
      application = factory();
    } catch (const std::bad_alloc&) {
    }
    if (!application) {
      platform::ShowMessageBox(kCaption,
                               "Error while creating the application instance!\nTerminating...",
                               platform::BoxIcon::Error);
      return 1;
    }
    return application->Run();
  } catch (...) {
    platform::ShowMessageBox(kCaption, DescribeFatalError(std::current_exception()),
                             platform::BoxIcon::Error);
    return 1;
  }
}
