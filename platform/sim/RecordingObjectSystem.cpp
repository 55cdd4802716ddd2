#include "sim/RecordingObjectSystem.h"

#include <strings.h>

#include <algorithm>
#include <iterator>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <vq/vqArray.h>
#include <vq/vqError.h>

namespace tesk::sim {

namespace {

std::string textOf(const char* text)
{
    return text ? text : "";
}

// The environment's built-in types, by type index.
constexpr const char* kBuiltinTypes[]
    = { ":all:", "cell", "struct", "logical", "char", ":void:", "double", "single", "int8", "uint8", "int16",
          "uint16", "int32", "uint32", "int64", "uint64", "function_handle", "opaque", "object" };
static_assert(std::size(kBuiltinTypes) == RecordingObjectSystem::kFirstClassIndex);

} // namespace

RecordingObjectSystem::RecordingObjectSystem()
    : names_(std::begin(kBuiltinTypes), std::end(kBuiltinTypes))
    , otherTypes_(std::begin(kBuiltinTypes), std::end(kBuiltinTypes))
{
}

void RecordingObjectSystem::record(std::string line) const
{
    calls_.push_back(std::move(line));
}

int RecordingObjectSystem::lookUp(const char* name) const
{
    if (!name)
        return -1;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name)
            return static_cast<int>(i);
    }
    for (std::size_t i = kFirstClassIndex; i < names_.size(); ++i) {
        if (strcasecmp(names_[i].c_str(), name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int RecordingObjectSystem::indexOf(const char* name)
{
    if (const int index = lookUp(name); index >= 0)
        return index;
    names_.push_back(textOf(name));
    return static_cast<int>(names_.size() - 1);
}

int RecordingObjectSystem::setTypeIdx(const char* name)
{
    record("setTypeIdx(" + textOf(name) + ")");
    return indexOf(name);
}

const char* RecordingObjectSystem::getTypeName(int index) const
{
    record("getTypeName(" + std::to_string(index) + ")");
    if (index < 0 || static_cast<std::size_t>(index) >= names_.size())
        return nullptr;
    return names_[static_cast<std::size_t>(index)].c_str();
}

int RecordingObjectSystem::getTypeIdx(const char* name) const
{
    record("getTypeIdx(" + textOf(name) + ")");
    return std::max(lookUp(name), 0);
}

void RecordingObjectSystem::clearInferiorPrecedence(int a, int b)
{
    record("clearInferiorPrecedence(" + std::to_string(a) + "," + std::to_string(b) + ")");
    if (superior_.erase({ b, a }) != 0)
        superior_.erase({ a, b });
}

bool RecordingObjectSystem::setSuperiorTo(int a, int b)
{
    record("setSuperiorTo(" + std::to_string(a) + "," + std::to_string(b) + ")");
    if (a == b || superior_.count({ b, a }) != 0)
        return false;
    superior_.insert({ a, b });
    return true;
}

bool RecordingObjectSystem::isInferiorTo(int a, int b) const
{
    record("isInferiorTo(" + std::to_string(a) + "," + std::to_string(b) + ")");
    if (a >= 0 && a <= vqOpaqueClass && b >= kFirstClassIndex)
        return true;
    return superior_.count({ b, a }) != 0;
}

int RecordingObjectSystem::addOpaqueClass(const char* name, bool simpleNameConstructible)
{
    record("addOpaqueClass(" + textOf(name) + "," + (simpleNameConstructible ? "1" : "0") + ")");
    const int index = indexOf(name);
    if (otherTypes_.count(names_[static_cast<std::size_t>(index)]) != 0)
        vqErrMsgId(DOVRIK::dispatcher::InvalidObjtagReuse(textOf(name)));
    opaque_[textOf(name)] = simpleNameConstructible;
    return index;
}

int RecordingObjectSystem::addOtherType(const char* name)
{
    const int index = indexOf(name);
    otherTypes_.insert(names_[static_cast<std::size_t>(index)]);
    return index;
}

void RecordingObjectSystem::eraseOpaqueClass(const char* name)
{
    record("eraseOpaqueClass(" + textOf(name) + ")");
    opaque_.erase(textOf(name));
    parents_.erase(textOf(name));
}

void RecordingObjectSystem::clearStatic(int functionIndex)
{
    const Mdispatcher* dispatcher = Mdispatcher::pDMain;
    const char* name = dispatcher ? dispatcher->get_hfuncname(functionIndex) : nullptr;
    record("clearStatic(" + (name ? std::string(name) : std::to_string(functionIndex)) + ")");
}

void RecordingObjectSystem::addOpaqueParent(const char* child, const char* parent)
{
    record("addOpaqueParent(" + textOf(child) + "," + textOf(parent) + ")");
    if (lookUp(child) >= 0 && lookUp(parent) >= 0)
        parents_[textOf(child)].push_back(textOf(parent));
}

std::vector<std::string> RecordingObjectSystem::callsOf(const std::string& operation) const
{
    std::vector<std::string> found;
    for (const std::string& call : calls_) {
        if (call.compare(0, operation.size() + 1, operation + "(") == 0)
            found.push_back(call);
    }
    return found;
}

bool RecordingObjectSystem::isConstructible(const std::string& name) const
{
    auto found = opaque_.find(name);
    return found != opaque_.end() && found->second;
}

std::vector<std::string> RecordingObjectSystem::parentsOf(const std::string& child) const
{
    auto found = parents_.find(child);
    return found == parents_.end() ? std::vector<std::string> {} : found->second;
}

int RecordingObjectSystem::precedence(int a, int b) const
{
    if (superior_.count({ a, b }) != 0)
        return 1;
    if (superior_.count({ b, a }) != 0)
        return -1;
    return 0;
}

} // namespace tesk::sim
