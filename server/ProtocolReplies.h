#pragma once

#include <string>
#include <vector>

#include "server/GiftStore.h"

namespace server {

// The JSON bodies the game reads, exactly in the shapes it expects. A gift
// object always carries the three texts "gift_type", "image_url" and
// "description", and a day entry always an integer "add_score", because the
// game reads them without checking.

// {"data": {"udid": udid}}
std::string identityReply(const std::string& udid);
// {"data": null}: no identity issued.
std::string noIdentityReply();
// {"data": [day entry, ...]} with the days in the order given.
std::string recordsReply(const std::vector<ClaimedDay>& days);
// {"data": day entry} for a claim just made.
std::string claimReply(const ClaimedDay& day);
// {"response": reason}: the claim is refused.
std::string refusalReply(const std::string& reason);
// {"data": [{"image_url": pictureUrl, "reflink": link}]}.
std::string bannerReply(const std::string& pictureUrl, const std::string& link);
// {"data": []}: no banner, or no records.
std::string emptyListReply();

// The address path of a picture in the pictures folder, as the game appends it to the site address.
std::string picturePath(const std::string& picture);

}  // namespace server
