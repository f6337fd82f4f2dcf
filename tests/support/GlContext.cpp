#include "support/GlContext.h"

#include "platform/Host.h"

#include <cstdlib>
#include <sstream>

namespace testsupport {
namespace {

struct SharedContext {
  platform::WindowHandle window = nullptr;
  platform::ContextHandle context = nullptr;
  bool tried = false;
};

SharedContext& Shared() {
  static SharedContext shared;
  return shared;
}

}  // namespace

bool EnsureGlContext() {
  SharedContext& shared = Shared();
  if (!shared.tried) {
    shared.tried = true;
    platform::Host& host = platform::host();
    if (!host.RegisterWindowClass("GuppexTest")) return false;
    platform::WindowRequest request;
    request.className = "GuppexTest";
    request.caption = "Guppex GL test";
    request.width = 256;
    request.height = 256;
    request.visible = false;
    shared.window = host.CreateWindow(request);
    if (!shared.window) return false;
    shared.context = host.CreateContext(host.GetSurface(shared.window));
  }
  if (!shared.context) return false;
  return platform::host().MakeCurrent(platform::host().GetSurface(shared.window), shared.context);
}

void GlTest::SetUp() {
  ASSERT_TRUE(EnsureGlContext()) << "no OpenGL context: is DISPLAY set to a running X server?";
  while (glGetError() != GL_NO_ERROR) {
  }
}

void GlTest::TearDown() {
  if (!EnsureGlContext()) return;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the test left a GL error behind";
}

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
  glGenTextures(1, &colour_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glViewport(0, 0, width, height);
}

OffscreenTarget::~OffscreenTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteTextures(1, &colour_);
}

Rgba OffscreenTarget::ReadPixel(int x, int y) const {
  Rgba pixel{};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  return pixel;
}

::testing::AssertionResult PixelNear(const Rgba& actual, const Rgba& expected, int tolerance) {
  for (int c = 0; c < 4; ++c) {
    if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) {
      std::ostringstream text;
      text << "pixel (" << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2]) << ", "
           << int(actual[3]) << ") is not within " << tolerance << " of (" << int(expected[0]) << ", "
           << int(expected[1]) << ", " << int(expected[2]) << ", " << int(expected[3]) << ")";
      return ::testing::AssertionFailure() << text.str();
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
