/*
 * Logs the message, then hands the page's alert one text: the title, a blank line and the message.
 */
#include "platform/web/WebMessageBox.h"

#include <emscripten.h>

#include "platform/services/Log.h"

namespace platform {

namespace {

EM_JS(void, glacimoAlert, (const char* text), { GlacimoPage.alert(UTF8ToString(text)); });

}  // namespace

void WebMessageBox::show(const std::string& message, const std::string& title) {
  log("message box \"%s\": %s", title.c_str(), message.c_str());
  glacimoAlert((title + "\n\n" + message).c_str());
}

}  // namespace platform
