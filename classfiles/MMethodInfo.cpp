/*
 * Describes a method that a class file declares and keeps its function handle current. Methods
 * reached through init() compare three things with what was last seen: the path generation, the
 * lookup environment's reset count and, for a class-folder file, the loaded module; a difference
 * leads to a new lookup through the owner's MClassLookupEnv. Class name and class object are read
 * from the owner record at each call, so they are null until that record has a class object.
 */
#include "classfiles/MMethodInfo.h"

#include <string>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClass.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classfiles/MDefinedClassInfo.h"
#include "foundation/findCalledFunction.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

} // namespace

MMethodInfo::MMethodInfo(COSString name, const char* functionName, MDefinedClassInfo* owner, bool isExternal)
    : MScopedMethodInfo(std::move(name), functionName, nullptr)
    , owner_(owner)
    , isExternal_(isExternal)
    , resetCount_(owner->getLookupEnv().getResetCount())
{
}

MMethodInfo::~MMethodInfo()
{
    if (!isStatic())
        return;
    const char* const className = getClassName();
    Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    Mobject_system* const objectSystem = mdGetObjectSystem();
    // Without a class object there is no name to build the key from, and without a dispatcher or
    // object system there is no cache to clear.
    if (!className || !dispatcher || !objectSystem)
        return;
    // The dispatcher caches static methods under "Class.method"; a stale entry would call
    // into a description that is gone.
    try {
        const std::string qualified = std::string(className) + "." + getName();
        objectSystem->clearStatic(internFunctionIndex(*dispatcher, qualified.c_str()));
    } catch (...) {
        // Out of memory while going away: the entry is left for the next lookup to replace.
    }
}

const char* MMethodInfo::getClassName() const
{
    return classNameOf(*owner_);
}

COSClass* MMethodInfo::getClass() const
{
    return owner_->getClassObject();
}

void MMethodInfo::init()
{
    // Asking takes the change: a second call would answer false. The answer is therefore kept in a
    // local, before either branch needs it.
    const bool changed = takePathGeneration();
    MClassLookupEnv& env = owner_->getLookupEnv();
    const char* const name = functionName_.getText();
    if (!isExternal_ || !owner_->isClassFolder()) {
        if (function_ && !changed && resetCount_ == env.getResetCount())
            return;
        function_ = env.getMethodFromNameAndContext(name, false);
    } else {
        // The module stands in for the handle here: lmUnloaded() nulls loadModule_, so an unloaded
        // file fails this test and is searched for again.
        if (!changed && loadModule_ && resetCount_ == env.getResetCount()) {
            function_ = loadModule_->get_first_function();
            return;
        }
        // Listening stops before the search. If nothing is found, loadModule_ stays null and the
        // next init() searches again rather than trusting the old module.
        listenTo(nullptr);
        function_ = env.getMethodFromNameAndContext(name, true);
        if (function_) {
            // A file of the class folder runs as a method of this class.
            Mobject_system* const objectSystem = mdGetObjectSystem();
            if (const char* className = getClassName(); className && objectSystem)
                function_->set_typeidx(objectSystem->setTypeIdx(className));
            listenTo(function_->get_lm());
        }
    }
    resetCount_ = env.getResetCount();
}

const char* MMethodInfo::getFullPath()
{
    init();
    // A local function that was not found still reports a path, since its body would be in the
    // class file.
    return fullPathOf(function_ ? function_ : owner_->getLookupEnv().getClassDefFcn());
}

void MMethodInfo::setAbstract(bool isAbstract)
{
    if (isAbstract && !isExternal_) {
        const char* const className = getClassName();
        vqErrMsgId(keys::key_abstractWithBody(className ? className : "", getName()));
    }
    MScopedMethodInfo::setAbstract(isAbstract);
}

} // namespace tesk
