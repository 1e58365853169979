// Makes orvane-cli's shell completion from its table of options, at build time:
//
//   orvane-cli-completion bash|zsh FILE
//
// writes the bash or the zsh completion to FILE: every option of the table, and how its
// value completes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "OptionTable.h"

namespace {

// Reads the words through a stream, so blanks in a row or at either end give no empty words. A
// null pointer counts as an empty text and gives an empty list, so callers can pass a row's words
// or excludes without asking first whether they are set.
std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    std::istringstream in(text != nullptr ? text : "");
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The option's names as a command line gives them: "-c" and "--color", or "--scale".
std::vector<std::string> NamesOf(const OptionRow& option) {
    std::vector<std::string> names;
    // ShortName gives '\0' for an option without a letter, which leaves the long name alone in the
    // list. The short name has to go in first: ZshLine tells the two cases apart by the size of
    // the list and takes names[0] as the short name when there are two.
    if (const char letter = ShortName(option); letter != '\0') {
        names.push_back(std::string("-") + letter);
    }
    names.push_back(std::string("--") + option.name);
    return names;
}

std::string Joined(const std::vector<std::string>& words, std::string_view between) {
    std::string text;
    for (const std::string& word : words) {
        // The separator goes in front of a word only once there is text before it, so none stands
        // at either end.
        text += (text.empty() ? "" : std::string(between)) + word;
    }
    return text;
}

// The script stops inside an open case statement: Bash adds a branch for each option that takes a
// value, then the esac and the end of the function. The raw literal ends at the first closing
// parenthesis with a double quote right after it, so the script may not hold that pair.
const char* const kBashHead =
    R"(# bash completion for orvane-cli                             -*- shell-script -*-
#
# Made when orvane-cli is built, from its table of options: every option, and how the
# value of each completes.

# Completes the current word from NAMES, one a line, which hold blanks (label products,
# font families): inside quotes that the user opened they stand as they are, and readline
# closes the quote; else quoted for the command line.
_orvane_cli_names() {
    local IFS=$'\n' names=$1 word=$cur quote=
    if [[ $word == [\"\']* ]]; then
        quote=${word:0:1}
        word=${word:1}
        word=${word%"$quote"}
    else
        word=$(dequote "$word")
    fi
    # The names as they are: compgen expands the list it is given once, and $names only
    # to the names, never what they hold.
    COMPREPLY=($(compgen -W '$names' -- "$word"))
    [[ ! $quote ]] && ((${#COMPREPLY[@]})) && COMPREPLY=($(printf '%q\n' "${COMPREPLY[@]}"))
}

_orvane_cli() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
)";

// What bash does for the value of an option of `kind`.
std::string BashValue(const OptionRow& option) {
    switch (option.values) {
    case ValueKind::Free:
        return "return ;;";
    case ValueKind::Words:
        return "COMPREPLY=($(compgen -W '" + Joined(Words(option.words), " ") +
               "' -- \"$cur\")); return ;;";
    case ValueKind::Files:
        return "_filedir; return ;;";
    case ValueKind::Folders:
        return "_filedir -d; return ;;";
    case ValueKind::TemplateFiles:
        return "_filedir xml; return ;;";
    case ValueKind::Templates:
        // The "$1" in the script is the command being completed, so the products come from the
        // same program the user is about to run. sed cuts each line at its first colon and blank,
        // and the names left may hold blanks, hence _orvane_cli_names and not a plain compgen.
        return "\n        _orvane_cli_names \"$(\"$1\" --list-templates 2>/dev/null | sed \"s/: "
               ".*//\")\"\n        return\n        ;;";
    case ValueKind::Fonts:
        // A family may be listed under several names with commas between them, and once for each
        // of its styles: sed keeps the first name and sort -u drops the repeats.
        return "\n        # Installed families, by the first of their names.\n"
               "        _orvane_cli_names \"$(fc-list : family 2>/dev/null | sed \"s/,.*//\" | "
               "sort -u)\"\n        return\n        ;;";
    case ValueKind::Printers:
        return "COMPREPLY=($(compgen -W '$(lpstat -e 2>/dev/null)' -- \"$cur\")); return ;;";
    }
    return "return ;;";
}

std::string Bash() {
    std::string text = kBashHead;
    std::vector<std::string> all;
    for (const OptionRow& option : OptionTable()) {
        const std::vector<std::string> names = NamesOf(option);
        all.insert(all.end(), names.begin(), names.end());
        if (option.takesValue) {
            const std::string value = BashValue(option);
            // A branch reads "-c | --color) COMPREPLY=...". A value that starts with a line break
            // brings its own layout, so no blank is put before it, which would be left at the end
            // of the line.
            text += "    " + Joined(names, " | ") + ")" + (value.starts_with('\n') ? "" : " ") +
                    value + "\n";
        }
    }
    // By here no branch of the case has returned. $split is true when the word was --name=value,
    // and then the names of options would be wrong as completions, so the function returns before
    // it offers them.
    text += "    esac\n"
            "    $split && return\n"
            "\n"
            "    if [[ $cur == -* ]]; then\n"
            "        COMPREPLY=($(compgen -W '" +
            Joined(all, " ") +
            "' -- \"$cur\"))\n"
            "    fi\n"
            "} &&\n"
            "    complete -F _orvane_cli orvane-cli\n"
            "\n"
            "# ex: filetype=sh\n";
    return text;
}

// A number of a range as zsh shows it: "64", "2.0".
std::string Shown(double value) {
    char text[32];
    // A whole number is printed without a decimal part: 64.0 gives "64", while 25.4 gives "25.4".
    // %g alone would turn 1000000 into "1e+06".
    std::snprintf(text, sizeof text, value == static_cast<long>(value) ? "%.0f" : "%g", value);
    return text;
}

// What zsh does for the value of an option: ":what:action".
std::string ZshValue(const OptionRow& option) {
    std::string what = option.valueName != nullptr ? option.valueName : "value";
    if (option.range.given) {
        // A range without an upper end has infinity as its most. It must not reach Shown, whose
        // cast to long is undefined for it, so such a range reads " (from 1)" instead.
        what += option.range.most == std::numeric_limits<double>::infinity()
                    ? " (from " + Shown(option.range.least) + ")"
                    : " (" + Shown(option.range.least) + " to " + Shown(option.range.most) + ")";
    }
    std::string action;
    switch (option.values) {
    case ValueKind::Free:
        break;
    case ValueKind::Words:
        action = "(" + Joined(Words(option.words), " ") + ")";
        break;
    case ValueKind::Files:
        action = "_files";
        break;
    case ValueKind::Folders:
        action = "_files -/";
        break;
    case ValueKind::TemplateFiles:
        action = "_files -g \"*.xml\"";
        break;
    case ValueKind::Templates:
        // The action is zsh code in braces, run at completion time. The (f) flag splits the output
        // at line ends only, so a product whose name holds blanks stays one entry, and _describe
        // takes what follows a colon as its description.
        action = "{local -a products; products=(${(f)\"$(_call_program templates ${words[1]} "
                 "--list-templates 2>/dev/null)\"}); _describe -t templates \"label product\" "
                 "products}";
        break;
    case ValueKind::Fonts:
        action = "{local -a families; families=(${(f)\"$(_call_program fonts fc-list : family "
                 "2>/dev/null)\"}); families=(${families%%,*}); _describe -t fonts \"font "
                 "family\" families}";
        break;
    case ValueKind::Printers:
        action = "{local -a queues; queues=(${(f)\"$(_call_program queues lpstat -e "
                 "2>/dev/null)\"}); _describe -t queues queue queues}";
        break;
    }
    return ":" + what + ":" + action;
}

// The text inside zsh's single quotes: a quote as '\''.
std::string ZshQuoted(std::string_view text) {
    std::string quoted;
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted;
}

// The option's line of _arguments: what it excludes, its names, its summary and value.
std::string ZshLine(const OptionRow& option) {
    const std::vector<std::string> names = NamesOf(option);
    std::string excluded;
    if (option.key == 'h' || option.key == 'V') {
        excluded = "(- *)"; // nothing else goes with them
    } else if (!option.repeats) {
        // An option excludes its own names too, so that it is not offered again once given. One
        // that repeats skips this step and gets a "*" in front instead.
        std::vector<std::string> others = names;
        for (const std::string& other : Words(option.excludes)) {
            others.push_back(other);
        }
        excluded = "(" + Joined(others, " ") + ")";
    }
    const char* mark = option.takesValue ? "+" : "";
    const char* longMark = option.takesValue ? "=" : "";
    const std::string prefix = (option.repeats ? "*" : "") + excluded;
    std::string line = "  '" + prefix;
    // For the colour option the line comes out as '(-c --color)'{-c+,--color=}'[bar
    // colour]:colour:(black red green blue)'. The braces have to stand outside the single quotes,
    // or zsh would not expand them.
    if (names.size() == 2) { // zsh's brace expansion gives both their own line
        line += "'{" + names[0] + mark + "," + names[1] + longMark + "}'";
    } else {
        line += names[0] + longMark;
    }
    line += "[" + ZshQuoted(option.summary) + "]";
    if (option.takesValue) {
        line += ZshQuoted(ZshValue(option));
    }
    return line + "'\n";
}

std::string Zsh() {
    std::string text = "#compdef orvane-cli\n"
                       "# zsh completion for orvane-cli, made when it is built from its table of "
                       "options:\n# a line for each option, with how its value completes.\n"
                       "\n"
                       "local -a options=(\n";
    for (const OptionRow& option : OptionTable()) {
        text += ZshLine(option);
    }
    text += ")\n"
            "_arguments -s -S $options '::code (glyphs: 0 to 18 digits; standard: 1 to 80 "
            "characters):'\n";
    return text;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string shell = argc == 3 ? argv[1] : "";
    if (shell != "bash" && shell != "zsh") {
        std::cerr << "usage: orvane-cli-completion bash|zsh FILE\n";
        return 2;
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << (shell == "bash" ? Bash() : Zsh());
    // Closing before the test matters: the last bytes may be written only now, and a full disk
    // would show up only here. A file that could not be opened fails the same test.
    file.close();
    if (!file) {
        std::cerr << "orvane-cli-completion: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
