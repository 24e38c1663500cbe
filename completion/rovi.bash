# bash completion for rovi, installed as
# share/bash-completion/completions/rovi, where bash-completion finds it
# the first time rovi is completed.

# The years of each era rovi can show: Meiji from m34 (1901) to m45, Taisho,
# Showa and Heisei to their last year, and Reiwa up to this year.
_rovi_era_years()
{
    local year reiwa
    printf -v year '%(%Y)T' -1
    reiwa=$((year > 2099 ? 81 : year - 2018))
    printf '%s ' m{34..45} t{1..15} s{1..64} h{1..31}
    ((reiwa >= 1)) && eval "printf '%s ' r{1..$reiwa}"
}

_rovi()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
    --color | --colour)
        $split && COMPREPLY=($(compgen -W 'always never auto' -- "${cur,,}"))
        return
        ;;
    -*[qb])
        # -q and -b take a date as the next argument: today, to start from.
        if [[ $prev =~ ^-[13dijkmsyhe]*[qb]$ && $cur != -* ]]; then
            local today
            printf -v today '%(%Y-%m-%d)T' -1
            COMPREPLY=($(compgen -W "$today" -- "$cur"))
            return
        fi
        ;;
    esac

    # -p takes its directory in the same word, as it is typed: directories
    # only, and hidden ones only once a dot is typed.
    if [[ $cur =~ ^(-[13dijkmsyheDIJKMSYHE]*[pP])(.*)$ ]]; then
        local option=${BASH_REMATCH[1]} typed=${BASH_REMATCH[2]} dir IFS=$'\n'
        COMPREPLY=()
        for dir in $(compgen -d -- "$typed"); do
            [[ ${dir##*/} == .* && ${typed##*/} != .* ]] && continue
            COMPREPLY+=("$option$dir/")
        done
        compopt -o nospace
        return
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-1 -3 -d -s -i -y -k -j -m -p -q -b -e -h
            --help --version --color= --colour=' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    # Arguments are lower-cased, so "JA" is completed as "jan".
    COMPREPLY=($(compgen -W "jan feb mar apr may jun jul aug sep oct nov dec
        $(_rovi_era_years)" -- "${cur,,}"))
} &&
    complete -F _rovi rovi
