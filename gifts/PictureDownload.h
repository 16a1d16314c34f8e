#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Texture;
}

// Fetches a picture for a screen that may outlive its requests or not.
// A successful download calls shown with the decoded texture, or with null
// (and one log line) when the bytes are not a picture; a failed request calls
// nothing. Nothing is called once owner has expired.
void downloadPicture(const std::string& url, std::weak_ptr<const void> owner,
                     std::function<void(std::shared_ptr<platform::Texture>)> shown);
