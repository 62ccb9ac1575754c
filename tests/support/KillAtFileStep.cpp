// Preloaded into a program under test: the n-th rename or removal of a file in the watched folder kills the
// program (SIGKILL) just before it happens, where a power cut or a kill -9 could stop it.
//   ZORV_KILL_FOLDER   the folder whose files count (a path prefix)
//   ZORV_KILL_AT_STEP  n, counted from 1

#include <dlfcn.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

void countStep(const char* path)
{
    static int steps = 0;
    const char* folder = std::getenv("ZORV_KILL_FOLDER");
    const char* at = std::getenv("ZORV_KILL_AT_STEP");
    if (!folder || !at || !path || std::strncmp(path, folder, std::strlen(folder)) != 0)
        return;
    if (++steps == std::atoi(at))
        std::raise(SIGKILL);
}

template <typename Function> Function real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int rename(const char* from, const char* to)
{
    countStep(from);
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

extern "C" int unlink(const char* path)
{
    countStep(path);
    static const auto next = real<int (*)(const char*)>("unlink");
    return next(path);
}
