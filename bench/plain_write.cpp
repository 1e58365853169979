// The floor for a batch of barcode files: for each code of LIST, write DIR/CODE.bmp with
// as many bytes as orvane-cli's file for it (62 + stride * 100, stride = 4 ceil(24 n / 32)
// for n digits), by one open, one write and one close, and nothing else. With THREADS,
// that many threads take the codes in turn from one counter, as a writer pool would.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Writes the files of codes until none is left; false when one could not be written.
bool WriteFiles(const std::vector<std::string>& codes, const std::string& folder,
                std::atomic<std::size_t>& next) {
    const std::vector<char> bytes(62 + 60 * 100, '\xff');
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < codes.size();) {
        const std::size_t stride = 4 * ((24 * codes[i].size() + 31) / 32);
        const std::size_t size = 62 + stride * 100;
        const std::string path = folder + codes[i] + ".bmp";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), size) != static_cast<ssize_t>(size) ||
            ::close(fd) != 0) {
            std::perror(path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    const int threads = argc == 4 ? std::atoi(argv[3]) : 1;
    if ((argc != 3 && argc != 4) || threads < 1) {
        std::fprintf(stderr, "usage: plain-write LIST DIR [THREADS]\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<std::string> codes;
    for (std::string code; std::getline(list, code);) {
        codes.push_back(code);
    }
    const std::string folder = std::string(argv[2]) + "/";
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back([&] {
            if (!WriteFiles(codes, folder, next)) {
                failed = true;
            }
        });
    }
    const bool written = WriteFiles(codes, folder, next);
    for (std::thread& thread : pool) {
        thread.join();
    }
    return written && !failed ? 0 : 1;
}
