// Which addresses from scene data the browsers open: web addresses only.
#include <gtest/gtest.h>

#include "platform/Services.h"

namespace {

// The scheme must be http or https in either letter case, followed by "://" and at least one more
// character. A space or control character anywhere rejects the address, so a leading blank is not
// trimmed. Failures print the address because rows have no names.
TEST(WebAddress, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Row {
    const char* url;
    bool opened;
  } rows[] = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"ftp://example.com", false},
      {"/usr/bin/xterm", false},
      {"", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"https\x1a//example.com", false},
      {"httpsx://example.com", false},
  };
  for (const Row& r : rows) EXPECT_EQ(fe::isWebAddress(r.url), r.opened) << r.url;
}

}  // namespace
