#include "qeb/qeb.h"

#include "dispatcher/Mdispatcher.h"

namespace {

std::vector<qeb::Entry>& entries()
{
    static std::vector<qeb::Entry> log;
    return log;
}

void record(const char* action)
{
    const Mfh_DOVRIK_fn* running = Mdispatcher::GetCurrentlyExecutingFunctionOnQueryableExecutionStack();
    const Mlm_DOVRIK_fn* module = running ? running->get_lm() : nullptr;
    const char* file = module ? module->get_file_path() : nullptr;
    entries().push_back({ action, file ? file : "" });
}

} // namespace

void qebLock()
{
    record("lock");
}

void qebUnlock()
{
    record("unlock");
}

const std::vector<qeb::Entry>& qeb::log()
{
    return entries();
}

void qeb::clearLog()
{
    entries().clear();
}
