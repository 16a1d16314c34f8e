// The libcurl client against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/CurlHttpClient.h"
#include "platform/services/Log.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/ServingThread.h"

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
  // 37 is odd, so each run of 256 bytes holds every value once, zero included. Adding i / 256
  // shifts each run by one: byte 0 is 0 and byte 256 is 1, so a lost or swapped run shows up in
  // the comparison.
  for (int i = 0; i < 70000; ++i) body.push_back(static_cast<char>((i * 37 + i / 256) % 256));
  return body;
}

// An HTTP server on a free port of 127.0.0.1, serving until it goes out of scope.
class LocalServer {
 public:
  // Routes come first, then the port, then the thread, so the server never runs with only some of
  // its routes. Only /body and /echo raise served_; the tests that expect a count of zero rely on
  // that.
  LocalServer() {
    server_.Get("/body", [this](const httplib::Request&, httplib::Response& response) {
      // Raised before the body is built, so a count of 1 says that the request arrived, not that
      // the reply has been sent.
      ++served_;
      response.set_content(binaryBody(), "application/octet-stream");
    });
    server_.Get("/echo", [this](const httplib::Request& request, httplib::Response& response) {
      ++served_;
      response.set_content("reply " + request.get_param_value("n"), "text/plain");
    });
    // A body of n bytes, with its length declared, or in chunks without one.
    server_.Get("/sized", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(std::string(std::stoul(request.get_param_value("n")), 'x'), "text/plain");
    });
    server_.Get("/chunked", [](const httplib::Request& request, httplib::Response& response) {
      const std::size_t total = std::stoul(request.get_param_value("n"));
      // Called again and again with the number of bytes sent so far. total is captured by value
      // because the route's handler has returned by then.
      response.set_chunked_content_provider("text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
          sink.done();
          return true;
        }
        // The last piece is cut to what remains: 1048577 bytes go out as sixteen pieces of 65536
        // and one of a single byte.
        const std::string piece(std::min<std::size_t>(64 * 1024, total - offset), 'x');
        // A failed write returns false, which ends the reply when the client has hung up.
        return sink.write(piece.data(), piece.size());
      });
    });
    // Answers after a pause of ms milliseconds.
    server_.Get("/slow", [](const httplib::Request& request, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(request.get_param_value("ms"))));
      response.set_content("late", "text/plain");
    });
    // Sends the client on n more times before /echo answers.
    server_.Get("/hop", [this](const httplib::Request& request, httplib::Response& response) {
      const int left = std::stoi(request.get_param_value("n"));
      // /hop?n=2 leads to n=1, then n=0, then /echo, which makes three redirects; n=3 makes four.
      response.set_redirect(left > 0 ? url("/hop?n=" + std::to_string(left - 1)) : url("/echo?n=end"));
    });
    server_.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& response) {
      // port_ is read when a request arrives, by which time the constructor has set it.
      response.set_redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/body");
    });
    // Any other path is answered 404 by the server itself.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ > 0) serving_.emplace(server_);
  }
  // The routes hold this object's address, so it must not be copied.
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int served() const { return served_; }

 private:
  httplib::Server server_;
  int port_ = -1;
  // Atomic because the server's threads raise it while the test's thread reads it.
  std::atomic<int> served_ = 0;
  // Last, so that serving stops before anything it serves goes.
  std::optional<ServingThread> serving_;
};

// What one completion delivered, and on which thread.
struct Delivery {
  // A count and not a flag, so that a completion called twice is noticed.
  int calls = 0;
  bool succeeded = false;
  std::vector<char> body;
  std::thread::id thread;
};

// The completion keeps a reference, so the Delivery has to stay alive and in place until the
// request has been delivered.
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
  // The steady clock keeps the limit right even if the system time is changed during a test.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // done() is asked before the first poll, so a condition that already holds returns true without
  // delivering anything.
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
    // Drops what is logged during a test; TearDown() takes this sink out again.
    setLogSink([](const std::string&) {});
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs against a
    // server without a port.
    ASSERT_GT(server_.port(), 0);
  }
  void TearDown() override { setLogSink(nullptr); }

  // Fetches url with client and returns what was delivered.
  Delivery fetch(CurlHttpClient& client, const std::string& url) {
    Delivery delivery;
    client.get(url, recordInto(delivery));
    // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void.
    EXPECT_TRUE(pollUntil(client, [&] { return delivery.calls > 0; })) << url;
    return delivery;
  }
  Delivery fetch(const std::string& path) { return fetch(client_, server_.url(path)); }

  LocalServer server_;
  // Declared after server_ and so destroyed first, while the server is still there. Its 2 s limit
  // is shorter than kPatience, so a stuck request is delivered as a failure before pollUntil()
  // gives up.
  CurlHttpClient client_{HttpLimits{.whole = kRequestTimeout}};
};

TEST_F(CurlHttpClientTest, DeliversTheExactBodyOnTheMainThreadOnlyWhenPolled) {
  Delivery delivery;
  client_.get(server_.url("/body"), recordInto(delivery));
  // get() only starts the request; the completion is not called from inside it.
  EXPECT_EQ(delivery.calls, 0);
  EXPECT_EQ(client_.outstanding(), 1u);

  // Once the server has answered, the completion still waits for the frame loop.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (server_.served() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  ASSERT_EQ(server_.served(), 1);
  // served() rises before the reply is sent, so this pause gives the body time to reach the
  // client. Only then does the next check show that a finished request waits for a poll.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(delivery.calls, 0);

  ASSERT_TRUE(pollUntil(client_, [&] { return delivery.calls > 0; }));
  EXPECT_EQ(delivery.calls, 1);
  EXPECT_TRUE(delivery.succeeded);
  const std::string expected = binaryBody();
  EXPECT_EQ(delivery.body, std::vector<char>(expected.begin(), expected.end()));
  // The test's thread is the one that polls, so the completion ran there and not on a thread of
  // the client's.
  EXPECT_EQ(delivery.thread, std::this_thread::get_id());
  EXPECT_EQ(client_.outstanding(), 0u);
}

TEST_F(CurlHttpClientTest, NotFoundFails) {
  Delivery delivery;
  client_.get(server_.url("/missing"), recordInto(delivery));
  // An answer of 404 is a complete HTTP exchange, yet the client has to report it as a failure.
  ASSERT_TRUE(pollUntil(client_, [&] { return delivery.calls > 0; }));
  EXPECT_EQ(delivery.calls, 1);
  EXPECT_FALSE(delivery.succeeded);
}

TEST_F(CurlHttpClientTest, RefusedConnectionFails) {
  // Has to outlive the request, so that nothing else can start listening on the port meanwhile.
  const RefusingPort refusing;
  const int port = refusing.port();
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
  // Even a request refused at once is reported through pollCompletions() and not from inside
  // get(), so callers meet one order of events in every case.
  EXPECT_EQ(delivery.calls, 0);
  // A single poll without any wait is enough, because the outcome does not depend on the network.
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
  // The completions refer to the map's elements. std::map keeps its elements in place when others
  // are added, so the earlier references stay valid as the loop goes on.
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
    // Each reply carries its request's number, so bodies handed to the wrong completion would be
    // noticed even if all six arrived.
    EXPECT_EQ(std::string(delivery.body.begin(), delivery.body.end()), expected);
  }
  EXPECT_EQ(server_.served(), kRequests);
}

struct BodyLimitCase {
  const char* name;
  const char* path;
  std::size_t bytes;
  bool succeeds;
};
// Without this GoogleTest would print the raw bytes of the struct, pointers included, which can
// differ from run to run.
void PrintTo(const BodyLimitCase& each, std::ostream* out) { *out << each.name; }

class BodyLimit : public CurlHttpClientTest, public testing::WithParamInterface<BodyLimitCase> {};

TEST_P(BodyLimit, RepliesOverOneMebibyteFail) {
  const BodyLimitCase& c = GetParam();
  const Delivery delivery = fetch(std::string(c.path) + "?n=" + std::to_string(c.bytes));
  EXPECT_EQ(delivery.succeeded, c.succeeds);
  // A failed reply delivers no bytes at all, not the part that arrived before the limit was
  // passed.
  EXPECT_EQ(delivery.body.size(), c.succeeds ? c.bytes : 0u);
}

// The limit itself is allowed: 1048576 bytes succeed and 1048577 fail. A declared length can be
// judged from the header, while a chunked reply shows its size only as it is read, so both kinds
// are tried on each side of the limit.
INSTANTIATE_TEST_SUITE_P(Sizes, BodyLimit,
                         testing::Values(BodyLimitCase{"DeclaredAtTheLimit", "/sized", 1024 * 1024, true},
                                         BodyLimitCase{"DeclaredOneByteOver", "/sized", 1024 * 1024 + 1, false},
                                         BodyLimitCase{"ChunkedAtTheLimit", "/chunked", 1024 * 1024, true},
                                         BodyLimitCase{"ChunkedOneByteOver", "/chunked", 1024 * 1024 + 1, false},
                                         BodyLimitCase{"ChunkedHuge", "/chunked", 64 * 1024 * 1024, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CurlHttpClientTest, AReplySlowerThanTheWholeLimitFails) {
  CurlHttpClient hasty(HttpLimits{.whole = 200ms});
  const auto started = std::chrono::steady_clock::now();
  const Delivery delivery = fetch(hasty, server_.url("/slow?ms=1500"));
  EXPECT_FALSE(delivery.succeeded);
  // 1200 ms lies between the 200 ms limit and the 1500 ms pause, so passing shows that the client
  // gave up by itself and did not wait for the server.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1200ms);
}

TEST_F(CurlHttpClientTest, ASlowServerDoesNotHoldUpOtherRequests) {
  Delivery slow;
  Delivery quick;
  // The pause of 1500 ms is below the client's 2 s limit, so this request is still open when the
  // quick one, sent after it, completes.
  client_.get(server_.url("/slow?ms=1500"), recordInto(slow));
  client_.get(server_.url("/echo?n=1"), recordInto(quick));
  ASSERT_TRUE(pollUntil(client_, [&] { return quick.calls > 0; }));
  EXPECT_TRUE(quick.succeeded);
  EXPECT_EQ(slow.calls, 0);
  // Waits for the slow reply as well, because its completion refers to a local variable of this
  // test.
  ASSERT_TRUE(pollUntil(client_, [&] { return slow.calls > 0; }));
}

TEST_F(CurlHttpClientTest, FollowsAtMostThreeRedirects) {
  const Delivery three = fetch("/hop?n=2");
  EXPECT_TRUE(three.succeeded);
  EXPECT_EQ(std::string(three.body.begin(), three.body.end()), "reply end");
  // The fourth redirect is refused although the /echo behind it would have answered.
  EXPECT_FALSE(fetch("/hop?n=3").succeeded);
}

TEST_F(CurlHttpClientTest, ARedirectToAnotherSchemeFails) {
  const Delivery delivery = fetch("/to-ftp");
  EXPECT_FALSE(delivery.succeeded);
  // /to-ftp does not count itself, so zero means that the /body it points to was not reached over
  // HTTP either.
  EXPECT_EQ(server_.served(), 0);
}

// A TLS server whose certificate no authority signed, made with the openssl
// program in a folder of its own.
class UntrustedTlsServer {
 public:
  // The process id in the folder's name keeps test programs that run at the same time from
  // overwriting each other's key and certificate.
  UntrustedTlsServer() : folder_(std::filesystem::temp_directory_path() / ("glacimo-tls-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    const std::string cert = (folder_ / "cert.pem").string();
    const std::string key = (folder_ / "key.pem").string();
    // -x509 makes the certificate sign itself, and -nodes leaves the key without a passphrase, so
    // the server can load it unattended.
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
                                " -out " + cert + " >/dev/null 2>&1";
    // If the program is absent or fails, port_ stays -1 and no server is made; the test takes that
    // as its sign to skip.
    if (std::system(command.c_str()) != 0) return;
    server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    // Gives a proper answer, so a client that ignored the certificate would succeed and the test
    // would notice.
    server_->Get("/secret", [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ > 0) serving_.emplace(*server_);
  }
  ~UntrustedTlsServer() {
    // Serving ends before the folder is removed. Left to the members' own destruction, it would
    // end only after this body had run.
    serving_.reset();
    std::filesystem::remove_all(folder_);
  }
  UntrustedTlsServer(const UntrustedTlsServer&) = delete;
  UntrustedTlsServer& operator=(const UntrustedTlsServer&) = delete;

  int port() const { return port_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = -1;
  std::optional<ServingThread> serving_;
};

TEST_F(CurlHttpClientTest, AnUnverifiedCertificateFails) {
  UntrustedTlsServer tls;
  // Also skips when no port could be bound, since port_ is then not positive either.
  if (tls.port() <= 0) GTEST_SKIP() << "no openssl program to make a certificate";
  const Delivery delivery = fetch(client_, "https://127.0.0.1:" + std::to_string(tls.port()) + "/secret");
  EXPECT_FALSE(delivery.succeeded);
  EXPECT_TRUE(delivery.body.empty());
}

}  // namespace
}  // namespace platform
