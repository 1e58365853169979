# bash completion for orvane-cli                             -*- shell-script -*-
#
# The options come from `orvane-cli --help`. An option's value completes by its line
# in the table below: one line for each option that takes a value.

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
    -c | --color) COMPREPLY=($(compgen -W 'black red green blue' -- "$cur")); return ;;
    -o | --output) _filedir; return ;;
    -f | --format) COMPREPLY=($(compgen -W 'bmp png svg pdf' -- "$cur")); return ;;
    --scale) return ;;
    --xdim) return ;;
    --dpi) COMPREPLY=($(compgen -W '203 300 600' -- "$cur")); return ;;
    --quiet-zone) COMPREPLY=($(compgen -W '10' -- "$cur")); return ;;
    -b | --batch) _filedir; return ;;
    -d | --directory) _filedir -d; return ;;
    --column) return ;;
    --rows | --serial) return ;;
    --name) return ;;
    -j | --jobs) return ;;
    --template)
        _orvane_cli_names "$("$1" --list-templates 2>/dev/null | sed "s/: .*//")"
        return
        ;;
    --template-file) _filedir xml; return ;;
    --media) COMPREPLY=($(compgen -W '50x25mm 2x1in' -- "$cur")); return ;;
    --skip | --copies | --copies-column) return ;;
    --text) return ;;
    --text-size) COMPREPLY=($(compgen -W '8 10 12' -- "$cur")); return ;;
    --font)
        # Installed families, by the first of their names.
        _orvane_cli_names "$(fc-list : family 2>/dev/null | sed "s/,.*//" | sort -u)"
        return
        ;;
    --style) COMPREPLY=($(compgen -W 'standard glyphs' -- "$cur")); return ;;
    --ratio) COMPREPLY=($(compgen -W '2.0 2.5 3.0' -- "$cur")); return ;;
    --height) return ;;
    --printer) COMPREPLY=($(compgen -W '$(lpstat -e 2>/dev/null)' -- "$cur")); return ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '$(_parse_help "$1")' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    fi
} &&
    complete -F _orvane_cli orvane-cli

# ex: filetype=sh
