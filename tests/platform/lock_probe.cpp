// Takes the single-instance lock named by its argument, says "running" (or "existed" when the lock was
// already held and this copy survived ending that name), then waits until its input closes or 60 s pass.
#include "platform/single_instance.h"

#include <cstdio>
#include <poll.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 2)
        return 2;
    const bool existed = molvet::takeSingleInstanceLock(QString::fromLocal8Bit(argv[1]));
    std::printf("%s\n", existed ? "existed" : "running");
    std::fflush(stdout);
    pollfd in = {STDIN_FILENO, POLLIN, 0};
    ::poll(&in, 1, 60000);
    return 0;
}
