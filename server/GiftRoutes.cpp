/*
 * Turns a request into a reply by exact path, or by prefix for pictures. answer() lets route()
 * choose the reply and then passes it through the origin marking, so a 404 or an OPTIONS reply
 * goes through it too. Protocol paths call the service and wrap its JSON; picture paths open a
 * file and send all of it, a part or nothing, as the Range header decides. What matches no path
 * gets 404.
 */
#include "server/GiftRoutes.h"

#include "server/ByteRange.h"

namespace server {

namespace {

constexpr std::string_view kPictures = "/pictures/";

// Not to be stored, because the same request can be answered differently next time: a claim
// credited once is refused when repeated.
HttpReply json(const Reply& reply) {
  return HttpReply{reply.status,
                   {{"Content-Type", "application/json; charset=utf-8"}, {"Cache-Control", "no-store"}},
                   reply.body,
                   std::nullopt,
                   reply.outcome};
}

HttpReply status(int code) { return HttpReply{code, {}, "", std::nullopt, ""}; }

}  // namespace

GiftRoutes::GiftRoutes(GiftService& service, const PictureFolder& pictures, AllowedOrigins origins)
    : service_(service), pictures_(pictures), origins_(std::move(origins)) {}

HttpReply GiftRoutes::answer(const HttpRequest& request) const {
  HttpReply reply = route(request);
  origins_.mark(request.header("Origin"), reply);
  return reply;
}

HttpReply GiftRoutes::route(const HttpRequest& request) const {
  const std::string_view path = request.path;
  // Worked out before the method check below, which would answer OPTIONS with 404; an unknown path
  // still gets that 404.
  const bool known = path == "/api/v1/new_device.json" || path == "/api/v1/records.json" ||
                     path == "/api/v1/today_gift.json" || path == "/api/v1/ads.json" ||
                     path.substr(0, kPictures.size()) == kPictures;
  // A browser asks before a page of another origin may send what a plain link would not.
  if (request.method == "OPTIONS" && known && origins_.any()) {
    return HttpReply{204, {{"Access-Control-Allow-Methods", "GET"}, {"Access-Control-Max-Age", "600"}}, "",
                     std::nullopt, ""};
  }
  if (request.method != "GET" && request.method != "HEAD") return status(404);
  if (path == "/api/v1/new_device.json") return json(service_.newDevice());
  if (path == "/api/v1/records.json") {
    return json(service_.records(request.argument("month_offset"), request.argument("udid")));
  }
  if (path == "/api/v1/today_gift.json") return json(service_.todayGift(request.argument("udid")));
  if (path == "/api/v1/ads.json") return json(service_.ads());
  if (path.substr(0, kPictures.size()) == kPictures) return picture(request, path.substr(kPictures.size()));
  return status(404);
}

HttpReply GiftRoutes::picture(const HttpRequest& request, std::string_view name) const {
  auto picture = pictures_.open(name);
  if (!picture) return status(404);
  HttpReply reply{200,
                  {{"Content-Type", picture->mediaType},
                   {"Cache-Control", "public, max-age=3600"},
                   {"Accept-Ranges", "bytes"}},
                  "",
                  std::nullopt,
                  ""};
  const ByteRange range = rangeOf(request.header("Range"), picture->size);
  const std::string size = std::to_string(picture->size);
  switch (range.kind) {
    case ByteRange::Kind::whole:
      reply.file = HttpReply::FilePart{std::move(picture->file), 0, picture->size};
      break;
    case ByteRange::Kind::part:
      reply.status = 206;
      // Both ends are inclusive, hence the minus one: 100 bytes from offset 200 of a 1000-byte
      // picture give "bytes 200-299/1000".
      reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                      std::to_string(range.first + range.length - 1) + "/" + size);
      reply.file = HttpReply::FilePart{std::move(picture->file), range.first, range.length};
      break;
    case ByteRange::Kind::unsatisfiable:
      reply.status = 416;
      reply.headers = {{"Content-Range", "bytes */" + size}};
      break;
  }
  return reply;
}

}  // namespace server
