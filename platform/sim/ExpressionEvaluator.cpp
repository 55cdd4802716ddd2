#include "sim/ExpressionEvaluator.h"

#include "dispatcher/Mdispatcher.h"
#include "sim/BuiltinFunctions.h"
#include "sim/vqsim.h"
#include "ut/utLasting.h"
#include "vq/vq.h"

#include <tesk/COSNameID.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace simclassfile {

namespace {

std::map<std::string, mdsim::FunctionBody>& bodies()
{
    return ut::lasting<std::map<std::string, mdsim::FunctionBody>>();
}

Mlm_DOVRIK_fn*& contextModule()
{
    static Mlm_DOVRIK_fn* module = nullptr;
    return module;
}

bool isNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Reads one expression; every array it makes is a temporary of the caller's context.
class Reader {
public:
    Reader(const char* text, Mlm_DOVRIK_fn* module)
        : text_(text)
        , module_(module)
    {
    }

    vqArray_tag* whole()
    {
        vqArray_tag* value = expression();
        skipSpace();
        if (pos_ != text_.size())
            unreadable();
        return value;
    }

private:
    [[noreturn]] void unreadable() const
    {
        vqErrMsgIdAndTxt(kParseError, "Cannot read the expression '%s'.", text_.c_str());
    }

    void skipSpace()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }

    bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    vqArray_tag* expression()
    {
        skipSpace();
        if (pos_ >= text_.size())
            unreadable();
        const char c = text_[pos_];
        if (c == '\'')
            return string();
        if (c == '[')
            return row();
        if (c == '{')
            return cell();
        if (isNameStart(c))
            return name();
        return number();
    }

    vqArray_tag* number()
    {
        const char* start = text_.c_str() + pos_;
        const bool digitFirst = std::isdigit(static_cast<unsigned char>(start[0]))
            || ((start[0] == '-' || start[0] == '+' || start[0] == '.')
                && (std::isdigit(static_cast<unsigned char>(start[1]))
                    || (start[1] == '.' && std::isdigit(static_cast<unsigned char>(start[2])))));
        if (!digitFirst)
            unreadable();
        char* end = nullptr;
        const double value = std::strtod(start, &end);
        pos_ += static_cast<std::size_t>(end - start);
        return vqsim::dbl(value);
    }

    vqArray_tag* string()
    {
        std::string value;
        for (++pos_; pos_ < text_.size(); ++pos_) {
            if (text_[pos_] != '\'') {
                value += text_[pos_];
                continue;
            }
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                value += '\'';
                ++pos_;
                continue;
            }
            ++pos_;
            return vqCreateString(value.c_str());
        }
        unreadable();
    }

    // Elements up to the closing character, apart by commas or spaces.
    std::vector<vqArray_tag*> elements(char close)
    {
        std::vector<vqArray_tag*> values;
        ++pos_;
        for (;;) {
            skipSpace();
            if (at(close)) {
                ++pos_;
                return values;
            }
            if (!values.empty() && at(',')) {
                ++pos_;
                skipSpace();
            }
            values.push_back(expression());
        }
    }

    vqArray_tag* row()
    {
        std::vector<vqArray_tag*> values = elements(']');
        if (values.empty())
            return vqCreateDoubleMatrix(0, 0, vqReal);
        vqArray_tag* joined = nullptr;
        simbuiltins::horzcat(1, &joined, static_cast<int>(values.size()), values.data());
        return joined;
    }

    vqArray_tag* cell()
    {
        const std::vector<vqArray_tag*> values = elements('}');
        vqArray_tag* result = vqCreateCellMatrix(values.empty() ? 0 : 1, values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            vqSetCell(result, i, values[i]);
        return result;
    }

    vqArray_tag* name()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_])) {
            ++pos_;
            if (at('.') && pos_ + 1 < text_.size() && isNameStart(text_[pos_ + 1]))
                ++pos_;
        }
        const std::string name = text_.substr(start, pos_ - start);
        std::vector<vqArray_tag*> arguments;
        const std::size_t before = pos_;
        skipSpace();
        if (at('('))
            arguments = this->arguments();
        else
            pos_ = before;
        if (arguments.empty() && (name == "true" || name == "false"))
            return vqCreateLogicalScalar(name == "true");
        return call(name, arguments);
    }

    std::vector<vqArray_tag*> arguments()
    {
        std::vector<vqArray_tag*> values;
        ++pos_;
        skipSpace();
        if (at(')')) {
            ++pos_;
            return values;
        }
        for (;;) {
            values.push_back(expression());
            skipSpace();
            if (at(')')) {
                ++pos_;
                return values;
            }
            if (!at(','))
                unreadable();
            ++pos_;
        }
    }

    vqArray_tag* call(const std::string& name, std::vector<vqArray_tag*>& arguments)
    {
        const int nin = static_cast<int>(arguments.size());
        vqArray_tag* result = nullptr;
        if (Mfh_DOVRIK_fn* local = localFunction(name)) {
            local->dispatch_fh(1, &result, nin, arguments.data());
        } else if (const mdsim::FunctionBody* found = findBody(name)) {
            // A copy: the body may register another one under its key.
            const mdsim::FunctionBody body = *found;
            body(1, &result, nin, arguments.data());
        } else if (omIsTESKClass(name.c_str(), true)) {
            std::vector<const vqArray_tag*> inputs(arguments.begin(), arguments.end());
            result = omConstructObjectWithClient(
                tesk::COSNameID(name.c_str()), nin, inputs.data(), omGetClient());
        } else {
            vqErrMsgIdAndTxt(kUndefined, "Undefined function or variable '%s'.", name.c_str());
        }
        if (!result)
            vqErrMsgIdAndTxt(kNoValue, "'%s' gave no value.", name.c_str());
        return result;
    }

    Mfh_DOVRIK_fn* localFunction(const std::string& name) const
    {
        if (!module_ || !module_->get_dispatcher())
            return nullptr;
        return module_->find_local_function(
            module_->get_dispatcher()->set_hfuncname_to_funcidx(name.c_str()));
    }

    std::string text_;
    Mlm_DOVRIK_fn* module_;
    std::size_t pos_ = 0;
};

} // namespace

void registerBody(const std::string& key, mdsim::FunctionBody body)
{
    bodies()[key] = std::move(body);
}

const mdsim::FunctionBody* findBody(const std::string& key)
{
    const auto found = bodies().find(key);
    return found == bodies().end() ? nullptr : &found->second;
}

void clearBodies()
{
    bodies().clear();
}

ContextModule::ContextModule(Mlm_DOVRIK_fn* module)
    : previous_(contextModule())
{
    contextModule() = module;
}

ContextModule::~ContextModule()
{
    contextModule() = previous_;
}

vqArray_tag* evaluate(const char* text, Mfh_DOVRIK_fn* function)
{
    if (!text)
        return nullptr;
    vq::ArrayListScope temporaries;
    vqArray_tag* value = Reader(text, function ? function->get_lm() : contextModule()).whole();
    temporaries.leave(value);
    return value;
}

} // namespace simclassfile
