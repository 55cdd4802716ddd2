#include "services/Shutdown.h"

#include <new>

#include "ut/ut.h"

namespace {
std::vector<ShutdownObject*>& registry()
{
    static std::vector<ShutdownObject*> objects;
    return objects;
}
} // namespace

void* ShutdownObject::operator new(std::size_t size)
{
    void* p = utCalloc(1, size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void ShutdownObject::operator delete(void* p) noexcept
{
    utFree(p);
}

void ShutdownRegistry::RegisterObject(ShutdownObject* object)
{
    if (object)
        registry().push_back(object);
}

namespace svsim {

void terminate()
{
    for (ShutdownObject* o : registry())
        o->preTerminate();
    for (ShutdownObject* o : registry())
        o->terminate();
}

const std::vector<ShutdownObject*>& registeredShutdownObjects()
{
    return registry();
}

} // namespace svsim
