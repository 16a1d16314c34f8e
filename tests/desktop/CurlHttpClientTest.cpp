// The libcurl client against a real HTTP server on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/CurlHttpClient.h"
#include "platform/services/Log.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Every request gives up after this, so no test can hang on the network.
constexpr auto kRequestTimeout = 2s;
// How long a test waits for completions before it fails.
constexpr auto kPatience = 5s;

// Bytes that a text-only or NUL-terminated copy would spoil, longer than one network read.
std::string binaryBody() {
  std::string body;
  for (int i = 0; i < 70000; ++i) body.push_back(static_cast<char>((i * 37 + i / 256) % 256));
  return body;
}

// An HTTP server on a free port of 127.0.0.1, serving until it goes out of scope.
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/body", [this](const httplib::Request&, httplib::Response& response) {
      ++served_;
      response.set_content(binaryBody(), "application/octet-stream");
    });
    server_.Get("/echo", [this](const httplib::Request& request, httplib::Response& response) {
      ++served_;
      response.set_content("reply " + request.get_param_value("n"), "text/plain");
    });
    // Any other path is answered 404 by the server itself.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The socket already listens, so requests sent before the loop starts wait in its backlog.
    if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LocalServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int served() const { return served_; }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::atomic<int> served_ = 0;
  std::thread thread_;
};

// A port of 127.0.0.1 that nothing listens on: one the system just handed
// out to a socket that is closed again at once; -1 when none was handed out.
int closedPort() {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(socket);
  return port;
}

// What one completion delivered, and on which thread.
struct Delivery {
  int calls = 0;
  bool succeeded = false;
  std::vector<char> body;
  std::thread::id thread;
};

HttpClient::Completion recordInto(Delivery& delivery) {
  return [&delivery](bool succeeded, std::vector<char> body) {
    ++delivery.calls;
    delivery.succeeded = succeeded;
    delivery.body = std::move(body);
    delivery.thread = std::this_thread::get_id();
  };
}

// Polls the client as the frame loop would until done() holds; false when it does not within kPatience.
bool pollUntil(CurlHttpClient& client, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
    client.pollCompletions();
  }
  return true;
}

class CurlHttpClientTest : public testing::Test {
 protected:
  void SetUp() override {
    setLogSink([](const std::string&) {});
    ASSERT_GT(server_.port(), 0);
  }
  void TearDown() override { setLogSink(nullptr); }

  LocalServer server_;
  CurlHttpClient client_{kRequestTimeout};
};

TEST_F(CurlHttpClientTest, DeliversTheExactBodyOnTheMainThreadOnlyWhenPolled) {
  Delivery delivery;
  client_.get(server_.url("/body"), recordInto(delivery));
  EXPECT_EQ(delivery.calls, 0);
  EXPECT_EQ(client_.outstanding(), 1u);

  // Once the server has answered, the completion still waits for the frame loop.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (server_.served() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  ASSERT_EQ(server_.served(), 1);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(delivery.calls, 0);

  ASSERT_TRUE(pollUntil(client_, [&] { return delivery.calls > 0; }));
  EXPECT_EQ(delivery.calls, 1);
  EXPECT_TRUE(delivery.succeeded);
  const std::string expected = binaryBody();
  EXPECT_EQ(delivery.body, std::vector<char>(expected.begin(), expected.end()));
  EXPECT_EQ(delivery.thread, std::this_thread::get_id());
  EXPECT_EQ(client_.outstanding(), 0u);
}

TEST_F(CurlHttpClientTest, NotFoundFails) {
  Delivery delivery;
  client_.get(server_.url("/missing"), recordInto(delivery));
  ASSERT_TRUE(pollUntil(client_, [&] { return delivery.calls > 0; }));
  EXPECT_EQ(delivery.calls, 1);
  EXPECT_FALSE(delivery.succeeded);
}

TEST_F(CurlHttpClientTest, RefusedConnectionFails) {
  const int port = closedPort();
  ASSERT_GT(port, 0);
  Delivery delivery;
  client_.get("http://127.0.0.1:" + std::to_string(port) + "/body", recordInto(delivery));
  ASSERT_TRUE(pollUntil(client_, [&] { return delivery.calls > 0; }));
  EXPECT_EQ(delivery.calls, 1);
  EXPECT_FALSE(delivery.succeeded);
  EXPECT_TRUE(delivery.body.empty());
}

TEST_F(CurlHttpClientTest, RefusesOtherSchemesWithoutARequest) {
  // An FTP client waits for the server to speak first, which this HTTP
  // server never does: had a request gone out, nothing would be delivered
  // before the request timeout.
  Delivery delivery;
  client_.get("ftp://127.0.0.1:" + std::to_string(server_.port()) + "/body", recordInto(delivery));
  EXPECT_EQ(delivery.calls, 0);
  client_.pollCompletions();
  EXPECT_EQ(delivery.calls, 1);
  EXPECT_FALSE(delivery.succeeded);
  EXPECT_TRUE(delivery.body.empty());
  EXPECT_EQ(client_.outstanding(), 0u);
  EXPECT_EQ(server_.served(), 0);
}

TEST_F(CurlHttpClientTest, SeveralRequestsCompleteOnceEach) {
  constexpr int kRequests = 6;
  std::map<int, Delivery> deliveries;
  for (int n = 0; n < kRequests; ++n) client_.get(server_.url("/echo?n=" + std::to_string(n)), recordInto(deliveries[n]));
  EXPECT_EQ(client_.outstanding(), static_cast<std::size_t>(kRequests));

  ASSERT_TRUE(pollUntil(client_, [&] { return client_.outstanding() == 0; }));
  // Later frames deliver nothing more.
  std::this_thread::sleep_for(20ms);
  client_.pollCompletions();
  for (const auto& [n, delivery] : deliveries) {
    EXPECT_EQ(delivery.calls, 1) << "request " << n;
    EXPECT_TRUE(delivery.succeeded) << "request " << n;
    const std::string expected = "reply " + std::to_string(n);
    EXPECT_EQ(std::string(delivery.body.begin(), delivery.body.end()), expected);
  }
  EXPECT_EQ(server_.served(), kRequests);
}

}  // namespace
}  // namespace platform
