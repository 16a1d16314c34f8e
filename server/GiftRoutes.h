#pragma once

#include "server/GiftService.h"
#include "server/HttpReply.h"
#include "server/HttpRequest.h"
#include "server/PictureFolder.h"

namespace server {

// The gift protocol under /api/v1/ and the pictures under /pictures/, as
// HTTP replies: what each request of the game gets, whatever carries it.
class GiftRoutes {
 public:
  GiftRoutes(GiftService& service, const PictureFolder& pictures);

  // The reply to request.
  HttpReply answer(const HttpRequest& request) const;

 private:
  HttpReply picture(const HttpRequest& request, std::string_view name) const;

  GiftService& service_;
  const PictureFolder& pictures_;
};

}  // namespace server
