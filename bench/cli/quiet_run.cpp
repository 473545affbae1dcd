/*
 * Starts the child through spawnProgram, closes the parent's own /dev/null descriptor, then blocks
 * until that child ends; one killed by a signal yields -1, like one never started.
 */
#include "quiet_run.h"

#include "bench/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tintora::bench {

int runQuietly(const std::vector<std::string>& argv)
{
    const int discard = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = spawnProgram(argv, discard, discard);
    if (discard >= 0) {
        close(discard);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace tintora::bench
