#include "web/WebServices.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Each returns a malloc'd text whose first character tells what follows:
// 'v' the value, 'n' nothing stored, 'e' an error message, 'k' written.
// Touching localStorage itself can throw (SecurityError), so all of it is in
// the try.
// clang-format off
EM_JS(char*, fe_storage_read, (const char* key), {
  var answer;
  try {
    var storage = window.localStorage;
    if (!storage) {
      answer = 'elocalStorage is not available';
    } else {
      var text = storage.getItem(UTF8ToString(key));
      answer = text === null ? 'n' : 'v' + text;
    }
  } catch (e) {
    answer = 'e' + (e && e.name ? e.name + ': ' + e.message : String(e));
  }
  var size = lengthBytesUTF8(answer) + 1;
  var out = _malloc(size);
  stringToUTF8(answer, out, size);
  return out;
});

EM_JS(char*, fe_storage_write, (const char* key, const char* text), {
  var answer;
  try {
    var storage = window.localStorage;
    if (!storage) {
      answer = 'elocalStorage is not available';
    } else {
      storage.setItem(UTF8ToString(key), UTF8ToString(text));
      answer = 'k';
    }
  } catch (e) {
    answer = 'e' + (e && e.name ? e.name + ': ' + e.message : String(e));
  }
  var size = lengthBytesUTF8(answer) + 1;
  var out = _malloc(size);
  stringToUTF8(answer, out, size);
  return out;
});

EM_JS(void, fe_open_tab, (const char* url), {
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  } catch (e) {
    console.warn('festival-escape: cannot open ' + UTF8ToString(url) + ': ' + e);
  }
});
// clang-format on

struct FreeText {
  void operator()(char* p) const { std::free(p); }
};
using Answer = std::unique_ptr<char, FreeText>;

}  // namespace

namespace fe::web {

TextStorage::ReadResult BrowserStorage::read(const std::string& key) {
  const Answer answer(fe_storage_read(key.c_str()));
  ReadResult result;
  if (!answer) {
    result.error = "out of memory";
  } else if (answer.get()[0] == 'v') {
    result.text = std::string(answer.get() + 1);
  } else if (answer.get()[0] == 'e') {
    result.error = answer.get() + 1;
  }
  return result;
}

std::string BrowserStorage::write(const std::string& key, const std::string& text) {
  const Answer answer(fe_storage_write(key.c_str(), text.c_str()));
  if (!answer) return "out of memory";
  return answer.get()[0] == 'k' ? std::string() : std::string(answer.get() + 1);
}

void TabBrowser::openUrl(std::string_view url) {
  if (!isWebAddress(url)) return;  // only http: and https: addresses leave the page
  const std::string address(url);
  fe_open_tab(address.c_str());
}

}  // namespace fe::web
