// OpaqueMethodCallMetaData: the state of one method call, from resolution to invocation.
#pragma once

#include <cstdint>
#include <optional>

#include <boost/container/small_vector.hpp>

#include <tesk/COSMsgException.h>
#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>

#include "classes/COSClassI.h"
#include "classes/Forward.h"
#include "classes/SignaturePlan.h"

struct vqArray_tag;

namespace tesk {
class COSClient;
class COSMethodInfo;
} // namespace tesk

/// A library method that a resolution chose for one caller, with the class it runs as and the
/// plan of its signature. It stands for the resolution while the class system's resolution
/// generation and the type generation keep the values they had when the resolution began and
/// the caller is the same: a later call only checks its arguments against it.
struct KeptMethod {
    tesk::COSMethodInfo* method = nullptr;
    tesk::COSClassI* callingClass = nullptr;
    const tesk::COSClient* client = nullptr;
    tesk::COSNameID clientClassID;
    bool systemClient = false;
    std::uint64_t generation = 0;
    std::uint64_t typeGeneration = 0;
    tesk::SignaturePlan plan;
    /// The method is a library method whose signature has fixed counts: callKept may run it.
    bool fixed = false;
    /// fixed, and the meta data it was kept through takes callKept's road: a call that finds it
    /// standing, with counts its signature takes, needs none of the road's other questions.
    bool direct = false;
    /// direct, for the handle's static choice, with one definition of the name and slots whose
    /// answers are all kept: a scalar's conversion for every input, which checks everything and
    /// leaves nothing to destroy, and at most kStraightSlots each way. callKept then converts
    /// into locals and fills the call state only when a type changes half-way.
    bool straight = false;
    /// straight was decided: every slot's answers were kept at the end of a direct call.
    bool straightAsked = false;
    static constexpr std::int32_t kStraightSlots = 4;
    /// Calls running on the plan: a call that re-enters through the same keeper resolves
    /// afresh without renewing what the running one reads.
    std::uint32_t users = 0;
};

/// Holds the argument and result buffers, the chosen method and the class
/// under whose identity it runs. A call fills the raw inputs and the counts,
/// resolves (resolveMMethod or resolveCMethod), checks (checkStatic,
/// checkSealed), invokes and ends with cleanupArgs, which destroys the
/// converted inputs. The buffers only grow: a call with up to nine inputs and
/// ten outputs allocates nothing, the call state included.
class OpaqueMethodCallMetaData {
public:
    /// Ten values in place; more go to the heap.
    using Values = boost::container::small_vector<tesk::COSValue, 10>;

    explicit OpaqueMethodCallMetaData(OpaqueMethodMetaData* metaData = nullptr);
    OpaqueMethodCallMetaData(const OpaqueMethodCallMetaData&) = delete;
    OpaqueMethodCallMetaData& operator=(const OpaqueMethodCallMetaData&) = delete;

    /// Binds the meta data the call is resolved against; the pass-through flag
    /// follows its all-language-defined flag.
    void setMethodCallMetaData(OpaqueMethodMetaData* metaData);
    /// setMethodCallMetaData, and forgets what the calls before chose (the calling class
    /// above all): the state starts as one made for the next call.
    void startAfresh(OpaqueMethodMetaData* metaData)
    {
        setMethodCallMetaData(metaData);
        callingClass_ = nullptr;
        argumentsChose_ = false;
        keepable_ = false;
    }

    // Resolution.
    /// For a name whose definitions are not all written in the language.
    tesk::COSMethodInfo* resolveCMethod(const tesk::COSClient* client);
    /// For a name whose definitions are all written in the language.
    tesk::COSMethodInfo* resolveMMethod(const tesk::COSClient* client);
    /// The first definition the caller may reach that takes the arguments;
    /// sets the calling class. Null when none does.
    tesk::COSMethodInfo* getMethodInContext(const tesk::COSClient* client);
    tesk::COSMethodInfo* getPackageFunction();
    /// Argument counts and conversions of one candidate.
    bool doesMethodMatchArgs(tesk::COSMethodInfo* method);
    /// Takes every raw input as it is for the converted one, for a definition that converts none.
    void passInputsThrough();
    bool isArgAllowed(
        tesk::COSMethodInfo* method, tesk::COSNameID typeName, tesk::COSValue raw, tesk::COSValue& converted);
    /// The same for the input slot, whose lookups the plan answers while there is one (known:
    /// the plan's slot, when the caller has it).
    bool isArgAllowedAt(std::int32_t slot, const tesk::COSNameID& typeName, tesk::COSValue raw,
        tesk::COSValue& converted, const tesk::SignaturePlan::Slot* known = nullptr);
    void checkStatic(tesk::COSMethodInfo* method);
    void checkSealed(tesk::COSMethodInfo* method);
    /// Destroys the converted inputs and forgets the current method.
    void cleanupArgs();

    // Calls.
    /// Locks the class, fills the buffers, resolves and invokes; false when no
    /// definition accepts the arguments.
    bool callMethodOrConstructor(vqArray_tag* objectArray, bool isStatic, int outputCount,
        vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs, bool checkSealedCall,
        const tesk::COSClient* client, const tesk::COSClient** clientUsed, tesk::COSMethodInfo** methodCalled,
        KeptMethod* kept = nullptr);
    /// The call callMethodOrConstructor would make, without an object array or the sealed
    /// check, for a kept library method of fixed counts while it stands for the client and the
    /// counts fit: the general road's steps for that one case. Whether a method ran, or nothing
    /// when the road does not apply and nothing was done but the counts' own checks.
    std::optional<bool> callKept(KeptMethod& kept, bool isStatic, int outputCount, vqArray_tag** outputs,
        int inputCount, const vqArray_tag** inputs, const tesk::COSClient* client);
    /// A call of the method an earlier call chose, without lock or static check: a method
    /// written in the language runs without resolution, any other is resolved again and
    /// method becomes what that resolution chose.
    void callChosenMethod(tesk::COSMethodInfo*& method, bool languageDefined, int outputCount,
        vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs, const tesk::COSClient* client);

private:
    // The call road's steps, all in one file, where the roads above take them inline.
    bool callCMethod(tesk::COSMethodInfo* method, vqArray_tag** outputs, const tesk::COSClient* client);
    bool callMMethod(tesk::COSMethodInfo* method, vqArray_tag** outputs, const tesk::COSClient* client);
    void callConstructor(tesk::COSMethodInfo* method, tesk::COSValue* inputs, const tesk::COSClient* client);
    /// Sets the counts and copies the inputs after the object array (when one
    /// is given) into the raw inputs, growing the buffers as needed.
    void loadArguments(vqArray_tag* objectArray, int outputCount, int inputCount, const vqArray_tag** inputs);
    /// cleanupArgs, which has nothing to destroy or give back when no method is current.
    void endArguments()
    {
        if (currentMethod_ || planKeeper_)
            cleanupArgs();
        else
            convertedCount_ = 0;
    }
    /// resolveCMethod through what kept holds when it still stands and takes the arguments;
    /// a fresh resolution renews kept.
    tesk::COSMethodInfo* resolveKeptCMethod(KeptMethod& kept, const tesk::COSClient* client);
    /// Nothing the kept method was chosen under has moved: the generations and the caller.
    static bool keptStands(const KeptMethod& kept, const tesk::COSClient* client);
    /// resolveKeptCMethod once kept is known to stand.
    tesk::COSMethodInfo* takeKept(KeptMethod& kept, const tesk::COSClient* client);
    /// doesMethodMatchArgs for the current library method, whose plan answers for its signature;
    /// the inputs before first are converted already.
    bool planArgsMatch(tesk::SignaturePlan& plan, std::int32_t first = 0);
    /// takeKept's state for the kept method, without its argument checks.
    void enterKept(KeptMethod& kept);
    /// takeKept's checks from the input first on: the kept method, else a fresh resolution.
    tesk::COSMethodInfo* matchKept(KeptMethod& kept, const tesk::COSClient* client, std::int32_t first);
    /// callKept once it applies: the direct road when direct, else resolveKeptCMethod. The first
    /// done inputs arrive converted (the straight road handing over).
    bool runKept(KeptMethod& kept, bool direct, bool isStatic, int outputCount, vqArray_tag** outputs,
        int inputCount, const vqArray_tag** inputs, const tesk::COSClient* client,
        const tesk::COSValue* converted = nullptr, std::int32_t done = 0);
    /// callKept for a straight kept method (see KeptMethod::straight) whose counts fit.
    bool callStraight(KeptMethod& kept, int outputCount, vqArray_tag** outputs, int inputCount,
        const vqArray_tag** inputs, const tesk::COSClient* client);
    /// Decides kept.straight after a direct call that left it standing, once every slot's answers
    /// are kept; single: the name had one definition when the call began.
    void askStraight(KeptMethod& kept, bool isStatic, bool single);
    /// The resolution behind it when kept does not stand; out of line, so that the kept road
    /// stays small.
    [[gnu::noinline]] tesk::COSMethodInfo* resolveKeptAfresh(KeptMethod& kept, const tesk::COSClient* client);
    /// runAsCallingClass for callKept's kept method, whose plan answers for the results.
    bool invokeKept(tesk::COSMethodInfo* method, vqArray_tag** outputs, const tesk::COSClient* client);
    /// Hands the first count results over to the caller's arrays.
    using HandOver
        = void (OpaqueMethodCallMetaData::*)(tesk::COSMethodInfo* method, vqArray_tag** outputs, int count);
    /// Invokes the method (runs the constructor) with the calling class's
    /// identity current and hands the results over before it goes.
    bool runAsCallingClass(tesk::COSMethodInfo* method, vqArray_tag** outputs, const tesk::COSClient* client,
        Values& inputs, std::int32_t depthOffset, HandOver handOver);
    /// Results converted from their declared types (arrays when passing through).
    void handOverConverted(tesk::COSMethodInfo* method, vqArray_tag** outputs, int count);
    /// handOverConverted for the results in values of a kept method, whose plan answers. Inline
    /// in the call's file, as is destroyPlanned: a call out of the hot roads costs them more than
    /// its instructions.
    [[gnu::always_inline]] inline void handOverPlanned(
        tesk::SignaturePlan& plan, tesk::COSValue* values, vqArray_tag** outputs, int count);
    /// cleanupArgs for the first count converted inputs in values of a kept method.
    [[gnu::always_inline]] inline void destroyPlanned(
        tesk::SignaturePlan& plan, tesk::COSValue* values, std::int32_t count);
    void handOverArrays(tesk::COSMethodInfo* method, vqArray_tag** outputs, int count);
    /// The name has exactly one definition: mismatches are errors.
    bool singleDefinition() const;
    /// None of the cases the general road decides otherwise: a class-file lock, a constructor,
    /// a package function, the language's road.
    bool takesKeptRoad() const;
    const tesk::COSValue* invokeInputs(const Values& inputs) const
    {
        return inputCount_ > 0 ? inputs.data() : nullptr;
    }

    Values outputs_;
    Values convertedInputs_;
    Values rawInputs_;
    std::int32_t inputCount_ = 0;
    std::int32_t outputCount_ = 0;
    std::int32_t convertedCount_ = 0;
    tesk::COSClassI* callingClass_ = nullptr;
    tesk::COSMethodInfo* currentMethod_ = nullptr;
    bool passThrough_ = false;
    /// Set by a resolution that passed over a definition for its arguments alone: other
    /// arguments could choose it, so the choice may not be kept.
    bool argumentsChose_ = false;
    /// Set by a resolution whose choice may be kept for the same caller.
    bool keepable_ = false;
    /// The kept method's keeper and plan while the call runs it; cleanupArgs lets go of them.
    KeptMethod* planKeeper_ = nullptr;
    tesk::SignaturePlan* plan_ = nullptr;
    OpaqueMethodMetaData* metaData_ = nullptr;
    /// What a type says when it refuses an argument; blank before every question. One per
    /// call state, as making one per argument costs more than the rest of the check.
    tesk::COSMsgException reason_;
};

inline bool OpaqueMethodCallMetaData::keptStands(const KeptMethod& kept, const tesk::COSClient* client)
{
    return kept.method && client && kept.generation == tesk::COSClassI::getResolutionGeneration()
        && kept.typeGeneration == tesk::COSContextI::getTypeGeneration() && kept.client == client
        && kept.clientClassID == client->getClassID() && kept.systemClient == client->isSystemClient();
}
