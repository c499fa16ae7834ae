// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

namespace tarnov::cli {
namespace {

// The pointer leads into spec.options, so it holds only while spec lives unchanged; nullptr means
// the command has no such option.
const OptionSpec* FindOption(const CommandSpec& spec, const std::string& name)
{
    const auto found = std::find_if(spec.options.begin(), spec.options.end(),
                                    [&name](const OptionSpec& o) { return o.name == name; });
    return found == spec.options.end() ? nullptr : &*found;
}

bool Listed(const OptionSpec& option, const std::string& value)
{
    return option.values.empty() ||
           std::find(option.values.begin(), option.values.end(), value) != option.values.end();
}

// from_chars takes a minus but no plus, so "-5" parses and fails on the range, while "+5" does not
// parse. "12x" stops before the end, and a number beyond 64 bits gives an error.
bool IsCount(const std::string& value)
{
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    return error == std::errc() && end == value.data() + value.size() && count >= 0;
}

// Why value is no number of seconds, or "". Plain decimals only: no sign,
// exponent, "inf" or "nan", which from_chars would take.
std::string SecondsProblem(const std::string& value)
{
    constexpr const char* kForm = "a number of seconds in digits and at most one '.', such as 2 or 0.5";
    // Digits and dots alone can still be malformed: "1.2.3" passes here, but parsing stops at the
    // second dot and the check of end below refuses it, as it does a lone ".".
    if (value.find_first_not_of("0123456789.") != std::string::npos)
        return kForm;
    double seconds = 0.0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // Asked before the general error test, so that a well-formed number with hundreds of digits
    // gets its own reason and not the one about the form.
    if (error == std::errc::result_out_of_range)
        return "a number of seconds this program can count";
    if (error != std::errc() || end != value.data() + value.size())
        return kForm;
    return seconds > 0.0 ? "" : "a number of seconds above 0";
}

// The values ram and eeprom become "ram|eeprom", for the message about a value not listed.
std::string Joined(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& v : values)
        text += (text.empty() ? "" : "|") + v;
    return text;
}

bool IsHelp(const std::string& word)
{
    return word == "--help" || word == "-h";
}

bool IsVersion(const std::string& word)
{
    return word == "--version" || word == "-v";
}

// Good for one Parse: args_ and next_ are not reset together, and words_ and spec_ are references
// that must outlive the parser.
class Parser {
public:
    Parser(const std::vector<std::string>& words, const CommandSpec& spec) : words_(words), spec_(spec) {}

    std::optional<Arguments> Parse(std::string& error)
    {
        // Looks at every word before any is parsed, so help wins over version and over errors
        // elsewhere, even where the word stands as an option's value.
        if (std::any_of(words_.begin(), words_.end(), IsHelp)) {
            Arguments help;
            help.help = true;
            return help;
        }
        if (std::any_of(words_.begin(), words_.end(), IsVersion)) {
            Arguments version;
            version.version = true;
            return version;
        }
        // No step in the loop header: next_ moves past each word here, and TakeOption moves it
        // once more when it takes the following word as a value.
        for (next_ = 0; next_ < words_.size();) {
            const std::string& word = words_[next_++];
            // Only two dashes make an option, so "-" and "-5" count as positional arguments.
            if (word.rfind("--", 0) == 0) {
                if (!TakeOption(word.substr(2), error))
                    return std::nullopt;
            } else {
                args_.positionals.push_back(word);
            }
        }
        if (!CheckComplete(error))
            return std::nullopt;
        return args_;
    }

private:
    bool TakeOption(const std::string& text, std::string& error)
    {
        const auto equals = text.find('=');
        // Without '=', equals is npos and substr yields the whole text.
        const std::string name = text.substr(0, equals);
        const OptionSpec* option = FindOption(spec_, name);
        if (option == nullptr)
            return Fail(error, "unknown option --" + name);
        // Works for flags too, since they are stored with an empty value; has() asks for the key,
        // not the value.
        if (args_.has(name))
            return Fail(error, "--" + name + " given twice");
        if (option->valueName.empty()) {
            if (equals != std::string::npos)
                return Fail(error, "--" + name + " takes no value");
            args_.options[name] = "";
            return true;
        }
        std::string value;
        // Only the first '=' splits, so "--name=a=b" gives the value "a=b". A separate word
        // starting with "--" is not taken as a value; such a value needs the '=' form.
        if (equals != std::string::npos)
            value = text.substr(equals + 1);
        else if (next_ < words_.size() && words_[next_].rfind("--", 0) != 0)
            value = words_[next_++];
        else
            return Fail(error, "--" + name + " needs " + option->valueName);
        // An empty word is a script's unset variable more often than a choice.
        if (value.empty())
            return Fail(error, "--" + name + " needs " + option->valueName + ", not an empty word");
        if (!Listed(*option, value))
            return Fail(error, "--" + name + " must be " + Joined(option->values) + ", not '" + value + "'");
        if (option->count && !IsCount(value))
            return Fail(error, "--" + name + " must be a whole number from 0 on, not '" + value + "'");
        if (const std::string problem = option->seconds ? SecondsProblem(value) : ""; !problem.empty())
            return Fail(error, "--" + name + " must be " + problem + ", not '" + value + "'");
        args_.options[name] = value;
        return true;
    }

    bool CheckComplete(std::string& error) const
    {
        // Runs after all words are taken, since options and positionals may come in any order.
        // Only the first shortfall is reported.
        for (const OptionSpec& option : spec_.options)
            if (option.required && !args_.has(option.name))
                return Fail(error, "missing --" + option.name + " " + option.valueName);
        const std::size_t expected = spec_.positionals.size();
        // The number given is also the index of the first one missing: with FILE expected and none
        // given, positionals[0] names it.
        if (args_.positionals.size() < expected)
            return Fail(error, "missing " + spec_.positionals[args_.positionals.size()]);
        if (args_.positionals.size() > expected)
            return Fail(error, "unexpected argument '" + args_.positionals[expected] + "'");
        return true;
    }

    // Returns false so that a check can set its reason and leave in one statement; error is
    // untouched when parsing succeeds.
    static bool Fail(std::string& error, const std::string& reason)
    {
        error = reason;
        return false;
    }

    const std::vector<std::string>& words_;
    const CommandSpec& spec_;
    std::size_t next_ = 0;
    Arguments args_;
};

}  // namespace

OptionSpec ValueOption(std::string name, std::string valueName, bool required)
{
    OptionSpec option;
    option.name = std::move(name);
    option.valueName = std::move(valueName);
    option.required = required;
    return option;
}

OptionSpec FlagOption(std::string name)
{
    // The empty valueName is what makes it a flag: TakeOption then refuses "--name=x" and leaves
    // the next word alone.
    return ValueOption(std::move(name), "");
}

CommandSpec Accepting(std::vector<OptionSpec> options, std::vector<std::string> positionals)
{
    CommandSpec spec;
    spec.options = std::move(options);
    spec.positionals = std::move(positionals);
    return spec;
}

std::string Arguments::value(const std::string& name, const std::string& otherwise) const
{
    // A flag that was given yields "", not otherwise; ask has() for flags.
    const auto found = options.find(name);
    return found == options.end() ? otherwise : found->second;
}

std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, const CommandSpec& spec,
                                        std::string& error)
{
    return Parser(words, spec).Parse(error);
}

}  // namespace tarnov::cli
