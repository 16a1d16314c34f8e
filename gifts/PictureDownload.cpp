/*
 * Downloads a picture, decodes it and hands the texture to the caller's function.
 */
#include "gifts/PictureDownload.h"

#include <vector>

#include "platform/core/Stage.h"
#include "platform/core/Texture.h"
#include "platform/services/HttpClient.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

void downloadPicture(const std::string& url, std::weak_ptr<const void> owner,
                     std::function<void(std::shared_ptr<platform::Texture>)> shown) {
  platform::services().http().get(
      url, [url, owner = std::move(owner), shown = std::move(shown)](bool succeeded, std::vector<char> body) {
        // Tested before anything else, since shown may point into the owner.
        if (!succeeded || owner.expired()) return;
        auto texture = platform::Stage::current().textures().loader().loadBytes(url, body);
        if (!texture) platform::log("gift server: %s is not a picture the game can show (%zu bytes); nothing shown", url.c_str(), body.size());
        // Called with null too, so that the receiver can clear a picture it showed before.
        shown(std::move(texture));
      });
}
