// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/MessageBoxRecorder.h"

namespace testsupport {

// Diverts message boxes into a list until the destructor reinstates the earlier sink. The sink
// captures this, so nested recorders must end in reverse order.
MessageBoxRecorder::MessageBoxRecorder() {
  previous_ = platform::SetMessageBoxSink(
      [this](const std::string& caption, const std::string& text, platform::BoxIcon icon) {
        boxes_.push_back({caption, text, icon});
      });
}

MessageBoxRecorder::~MessageBoxRecorder() { platform::SetMessageBoxSink(std::move(previous_)); }

}  // namespace testsupport
