#include "platform/terminal/tty_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace velmora {
namespace {

// A descriptor someone left non-blocking fills up long before the bytes
// are written; every byte must still arrive, in order.
TEST(TtyWrite, WaitsWhenTheDescriptorWouldBlock) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);

    std::string sent;
    for (int i = 0; sent.size() < 1024 * 1024; ++i) {
        sent += "Zeile " + std::to_string(i) + "\r\n";
    }
    std::thread writer([&] {
        write_to_terminal(ends[1], sent);
        close(ends[1]);
    });
    std::string arrived;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(ends[0], buffer, sizeof buffer)) > 0) {
        arrived.append(buffer, static_cast<std::size_t>(n));
        std::this_thread::yield();
    }
    writer.join();
    close(ends[0]);

    EXPECT_EQ(arrived.size(), sent.size());
    EXPECT_TRUE(arrived == sent);
}

}  // namespace
}  // namespace velmora
