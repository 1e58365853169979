// The floor for a batch of barcode files: for each code of LIST, write DIR/CODE.bmp with
// as many bytes as orvane-cli's file for it (62 + stride * 100, stride = 4 ceil(24 n / 32)
// for n digits), by one open, one write and one close, and nothing else.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: plain-write LIST DIR\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string folder = std::string(argv[2]) + "/";
    const std::vector<char> bytes(62 + 60 * 100, '\xff');
    std::string code;
    while (std::getline(list, code)) {
        const std::size_t stride = 4 * ((24 * code.size() + 31) / 32);
        const std::size_t size = 62 + stride * 100;
        const std::string path = folder + code + ".bmp";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), size) != static_cast<ssize_t>(size) ||
            ::close(fd) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
