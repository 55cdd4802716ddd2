#include "sim/ClassFileParser.h"

#include "dispatcher/LanguageFunction.h"
#include "dispatcher/LanguageModule.h"
#include "dispatcher/Mdispatcher.h"
#include "sim/ExpressionEvaluator.h"
#include "vq/vq.h"

#include <tesk/teskMAPI.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace simclassfile {

namespace {

using tesk::COSNameID;

struct Attribute {
    std::string name;
    std::string value;
};

struct Header {
    std::string name;
    std::vector<std::string> outs;
    std::vector<std::string> ins;
};

// One call of the builder, with the block it belongs to.
struct Member {
    enum Kind { Property, Method, Event, EnumerationBlock, Enumeration };
    Kind kind;
    std::string name;
    // Property: type name and default text; enumeration member: argument text.
    std::optional<std::string> type;
    std::optional<std::string> text;
    Header header;
    bool external = false;
    std::size_t block = 0;
};

// What the file says, read as far as it can be.
struct ClassFile {
    bool classdefRead = false;
    std::vector<Attribute> classAttributes;
    std::vector<std::string> superclasses;
    std::vector<std::vector<Attribute>> blocks;
    std::vector<Member> members;
    // Every function with a body, in file order.
    std::vector<std::string> functions;
    // Why reading stopped early; empty when the whole file was read.
    std::string error;
};

std::string trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

bool isName(const std::string& text, bool dotted)
{
    if (text.empty())
        return false;
    bool partStart = true;
    for (const char c : text) {
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) || c == '_';
        if (c == '.' && dotted && !partStart) {
            partStart = true;
            continue;
        }
        if (!letter && (partStart || !std::isdigit(static_cast<unsigned char>(c))))
            return false;
        partStart = false;
    }
    return !partStart;
}

// The first word of a line and the rest after it.
std::string firstWord(const std::string& line, std::string* rest = nullptr)
{
    std::size_t end = 0;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
        ++end;
    if (rest)
        *rest = trim(line.substr(end));
    return line.substr(0, end);
}

// Where the bracket opened at `open` closes, minding nesting and quoted texts; npos for never.
std::size_t closing(const std::string& text, std::size_t open)
{
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            quoted = c != '\'';
            continue;
        }
        if (c == '\'')
            quoted = true;
        else if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}') && --depth == 0)
            return i;
    }
    return std::string::npos;
}

// The parts of a text between its top-level commas; nullopt when brackets or quotes do not close.
std::optional<std::vector<std::string>> splitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{' || c == '\'') {
            const std::size_t end = c == '\'' ? text.find('\'', i + 1) : closing(text, i);
            if (end == std::string::npos)
                return std::nullopt;
            i = end;
        } else if (c == ')' || c == ']' || c == '}') {
            return std::nullopt;
        } else if (c == ',') {
            parts.push_back(trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(trim(text.substr(start)));
    return parts;
}

// Reads the lines of a class file; an unreadable line ends the reading.
class LineReader {
public:
    LineReader(const std::string& text, const char* path)
        : path_(path ? path : "")
    {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            lines_.push_back(trim(text.substr(start, end - start)));
            start = end + 1;
        }
    }

    ClassFile read()
    {
        try {
            classdef();
            body();
            trailing();
        } catch (const Unreadable& stop) {
            file_.error = stop.message;
        }
        return std::move(file_);
    }

private:
    struct Unreadable {
        std::string message;
    };

    [[noreturn]] void unreadable() const
    {
        throw Unreadable { path_ + ":" + std::to_string(at_) + ": cannot read '" + lines_[at_ - 1] + "'." };
    }
    [[noreturn]] void endsEarly() const { throw Unreadable { path_ + ": the file ends before its 'end'." }; }

    // The next line that is not blank, counted from 1 in at_; false at the end of the file.
    bool next(std::string& line)
    {
        while (at_ < lines_.size()) {
            line = lines_[at_++];
            if (!line.empty())
                return true;
        }
        return false;
    }

    // "(...)" as attributes; the text after it in rest.
    std::vector<Attribute> attributes(const std::string text, std::string& rest)
    {
        std::vector<Attribute> list;
        rest = text;
        if (text.empty() || text[0] != '(')
            return list;
        const std::size_t end = closing(text, 0);
        if (end == std::string::npos)
            unreadable();
        rest = trim(text.substr(end + 1));
        const std::string inner = trim(text.substr(1, end - 1));
        if (inner.empty())
            return list;
        const auto parts = splitAtCommas(inner);
        if (!parts)
            unreadable();
        for (const std::string& part : *parts) {
            const std::size_t equals = part.find('=');
            Attribute attribute { trim(part.substr(0, equals)),
                equals == std::string::npos ? "true" : trim(part.substr(equals + 1)) };
            if (!isName(attribute.name, false) || attribute.value.empty())
                unreadable();
            list.push_back(std::move(attribute));
        }
        return list;
    }

    void classdef()
    {
        std::string line;
        std::string rest;
        if (!next(line) || firstWord(line, &rest) != "classdef")
            unreadable();
        file_.classAttributes = attributes(rest, rest);
        const std::size_t less = rest.find('<');
        if (!isName(trim(rest.substr(0, less)), true))
            unreadable();
        if (less != std::string::npos) {
            const std::string supers = rest.substr(less + 1);
            std::size_t start = 0;
            for (;;) {
                const std::size_t amp = supers.find('&', start);
                const std::string name
                    = trim(supers.substr(start, amp == std::string::npos ? amp : amp - start));
                if (!isName(name, true))
                    unreadable();
                file_.superclasses.push_back(name);
                if (amp == std::string::npos)
                    break;
                start = amp + 1;
            }
        }
        file_.classdefRead = true;
    }

    void body()
    {
        std::string line;
        while (next(line)) {
            if (line == "end")
                return;
            std::string rest;
            const std::string keyword = firstWord(line, &rest);
            Member::Kind kind;
            if (keyword == "properties")
                kind = Member::Property;
            else if (keyword == "methods")
                kind = Member::Method;
            else if (keyword == "events")
                kind = Member::Event;
            else if (keyword == "enumeration")
                kind = Member::Enumeration;
            else
                unreadable();
            std::vector<Attribute> list = attributes(rest, rest);
            if (!rest.empty())
                unreadable();
            file_.blocks.push_back(std::move(list));
            if (kind == Member::Enumeration)
                file_.members.push_back(Member { Member::EnumerationBlock, {}, {}, {}, {}, false, block() });
            block(kind);
        }
        endsEarly();
    }

    std::size_t block() const { return file_.blocks.size() - 1; }

    void block(Member::Kind kind)
    {
        std::string line;
        while (next(line)) {
            if (line == "end")
                return;
            Member member { kind, {}, {}, {}, {}, false, block() };
            switch (kind) {
            case Member::Property:
                property(line, member);
                break;
            case Member::Method:
                method(line, member);
                break;
            case Member::Event:
                if (!isName(line, false))
                    unreadable();
                member.name = line;
                break;
            default:
                enumeration(line, member);
                break;
            }
            file_.members.push_back(std::move(member));
        }
        endsEarly();
    }

    void property(const std::string& line, Member& member)
    {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            member.text = trim(line.substr(equals + 1));
        const std::string declared = line.substr(0, equals);
        const std::size_t colon = declared.find(':');
        member.name = trim(declared.substr(0, colon));
        if (colon != std::string::npos) {
            member.type = trim(declared.substr(colon + 1));
            // A scalar type is named by its class and the word "scalar": "double scalar".
            const std::string scalar = " scalar";
            const std::string& type = *member.type;
            const bool isScalar = type.size() > scalar.size()
                && type.compare(type.size() - scalar.size(), scalar.size(), scalar) == 0;
            if (!isName(isScalar ? type.substr(0, type.size() - scalar.size()) : type, true))
                unreadable();
        }
        if (!isName(member.name, false))
            unreadable();
    }

    void method(const std::string& line, Member& member)
    {
        std::string rest;
        member.external = firstWord(line, &rest) != "function";
        member.header = header(member.external ? line : rest);
        member.name = member.header.name;
        if (!member.external)
            functionBody(member.header.name);
    }

    void enumeration(const std::string& line, Member& member)
    {
        const std::size_t open = line.find('(');
        member.name = trim(line.substr(0, open));
        if (!isName(member.name, false))
            unreadable();
        if (open != std::string::npos) {
            if (closing(line, open) != line.size() - 1)
                unreadable();
            member.text = trim(line.substr(open + 1, line.size() - open - 2));
        }
    }

    // "[o | [o1, o2] =] f[(a, b)]"
    Header header(const std::string& text)
    {
        Header result;
        std::string call = text;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            std::string outs = trim(text.substr(0, equals));
            call = trim(text.substr(equals + 1));
            if (!outs.empty() && outs.front() == '[') {
                if (outs.back() != ']')
                    unreadable();
                outs = outs.substr(1, outs.size() - 2);
                for (char& c : outs)
                    if (c == ',')
                        c = ' ';
                std::size_t start = 0;
                while ((start = outs.find_first_not_of(' ', start)) != std::string::npos) {
                    const std::size_t end = std::min(outs.find(' ', start), outs.size());
                    result.outs.push_back(outs.substr(start, end - start));
                    start = end;
                }
            } else {
                result.outs.push_back(outs);
            }
        }
        const std::size_t open = call.find('(');
        result.name = trim(call.substr(0, open));
        if (open != std::string::npos) {
            if (closing(call, open) != call.size() - 1)
                unreadable();
            const std::string ins = trim(call.substr(open + 1, call.size() - open - 2));
            if (!ins.empty()) {
                const auto parts = splitAtCommas(ins);
                if (!parts)
                    unreadable();
                result.ins = *parts;
            }
        }
        if (!isName(result.name, true))
            unreadable();
        for (const std::string& name : result.outs)
            if (!isName(name, false))
                unreadable();
        for (const std::string& name : result.ins)
            if (name != "~" && !isName(name, false))
                unreadable();
        return result;
    }

    // Skips the body up to its "end" and records the function.
    void functionBody(const std::string& name)
    {
        std::string line;
        while (next(line)) {
            if (line == "end") {
                file_.functions.push_back(name);
                return;
            }
        }
        endsEarly();
    }

    void trailing()
    {
        std::string line;
        while (next(line)) {
            std::string rest;
            if (firstWord(line, &rest) != "function")
                unreadable();
            functionBody(header(rest).name);
        }
    }

    std::string path_;
    std::vector<std::string> lines_;
    std::size_t at_ = 0;
    ClassFile file_;
};

const char* textOrNull(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

std::vector<const char*> texts(const std::vector<std::string>& names)
{
    std::vector<const char*> result;
    for (const std::string& name : names)
        result.push_back(name.c_str());
    return result;
}

void makeLocalFunctions(Mlm_DOVRIK_fn& module, const std::string& className, const ClassFile& file)
{
    Mobject_system* objectSystem = mdGetObjectSystem();
    const int typeIndex = objectSystem ? objectSystem->setTypeIdx(className.c_str()) : 0;
    const char* path = module.get_file_path();
    for (const std::string& name : file.functions) {
        const std::string key = className + "/" + name;
        module.add_local_function(std::make_unique<mdsim::LanguageFunction>(
            MfunctionFacts { name, kClassMethodFunctionType, { typeIndex }, true, path ? path : "" },
            [key](int nout, vqArray_tag** outs, int nin, vqArray_tag** ins) {
                const mdsim::FunctionBody* found = findBody(key);
                if (!found)
                    vqErrMsgIdAndTxt(kNoBody, "No body is registered for '%s'.", key.c_str());
                const mdsim::FunctionBody body = *found;
                body(nout, outs, nin, ins);
            },
            &module));
    }
}

template <class AddAttribute>
void addAttributes(const std::vector<Attribute>& list, AddAttribute add)
{
    for (const Attribute& attribute : list)
        add(attribute.name.c_str(), attribute.value.c_str());
}

void report(const COSNameID& id, const std::string& className, const ClassFile& file)
{
    addAttributes(file.classAttributes,
        [&](const char* name, const char* value) { tesk::teskMAPI_NewClassAttribute(id, name, value); });
    for (const std::string& name : file.superclasses)
        tesk::teskMAPI_NewIsaBaseClass(id, name.c_str());
    const std::size_t dot = className.rfind('.');
    const std::string lastPart = dot == std::string::npos ? className : className.substr(dot + 1);
    for (const Member& member : file.members) {
        const std::vector<Attribute>& list = file.blocks[member.block];
        switch (member.kind) {
        case Member::Property: {
            const COSNameID p = tesk::teskMAPI_NewProperty(id, member.name.c_str(), textOrNull(member.type),
                textOrNull(member.text), false, nullptr, nullptr);
            addAttributes(
                list, [&](const char* n, const char* v) { tesk::teskMAPI_NewPropAttribute(id, p, n, v); });
            break;
        }
        case Member::Method: {
            const Header& h = member.header;
            const std::string name = h.name == lastPart ? className : h.name;
            std::vector<const char*> outs = texts(h.outs);
            std::vector<const char*> ins = texts(h.ins);
            const COSNameID m = tesk::teskMAPI_NewMethod(id, name.c_str(), h.name.c_str(), member.external,
                static_cast<int>(outs.size()), nullptr, static_cast<int>(ins.size()), nullptr, outs.data(),
                ins.data(), false);
            addAttributes(
                list, [&](const char* n, const char* v) { tesk::teskMAPI_NewMethodAttribute(id, m, n, v); });
            break;
        }
        case Member::Event: {
            const COSNameID e = tesk::teskMAPI_NewEvent(id, member.name.c_str(), nullptr);
            addAttributes(
                list, [&](const char* n, const char* v) { tesk::teskMAPI_NewEventAttribute(id, e, n, v); });
            break;
        }
        case Member::EnumerationBlock:
            tesk::teskMAPI_NewEnumerationBlock(id);
            break;
        case Member::Enumeration: {
            const COSNameID e
                = tesk::teskMAPI_NewEnumeration(id, member.name.c_str(), textOrNull(member.text));
            addAttributes(
                list, [&](const char* n, const char* v) { tesk::teskMAPI_NewEnumAttribute(id, e, n, v); });
            break;
        }
        }
    }
}

} // namespace

void readClassFile(Mlm_DOVRIK_fn& module, const std::string& text)
{
    const char* path = module.get_file_path();
    const ClassFile file = LineReader(text, path).read();
    if (!file.classdefRead)
        vqErrMsgIdAndTxt(kParseError, "%s", file.error.c_str());
    ContextModule reading(&module);
    const COSNameID id = tesk::teskMAPI_NewClass(path, false);
    try {
        const std::string className = id.getText() ? id.getText() : "";
        makeLocalFunctions(module, className, file);
        report(id, className, file);
        if (!file.error.empty())
            vqErrMsgIdAndTxt(kParseError, "%s", file.error.c_str());
    } catch (...) {
        tesk::teskMAPI_DoneWithClassDef(id, false);
        throw;
    }
    tesk::teskMAPI_DoneWithClassDef(id, true);
}

} // namespace simclassfile
