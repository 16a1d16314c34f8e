#pragma once

#include "server/AllowedOrigins.h"
#include "server/GiftService.h"
#include "server/HttpReply.h"
#include "server/HttpRequest.h"
#include "server/PictureFolder.h"

namespace server {

// The gift protocol under /api/v1/ and the pictures under /pictures/, as
// HTTP replies: what each request of the game gets, whatever carries it.
class GiftRoutes {
 public:
  GiftRoutes(GiftService& service, const PictureFolder& pictures, AllowedOrigins origins = {});

  // The reply to request, readable from the browser pages of the allowed origins.
  HttpReply answer(const HttpRequest& request) const;

 private:
  HttpReply route(const HttpRequest& request) const;
  HttpReply picture(const HttpRequest& request, std::string_view name) const;

  GiftService& service_;
  const PictureFolder& pictures_;
  AllowedOrigins origins_;
};

}  // namespace server
