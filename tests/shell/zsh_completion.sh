# What zsh's own completion system offers, for the shell tests that source
# this: zsh_offers WORK FPATH DATE LINE prints, a match a line, what a zsh
# of its own offers at the end of LINE under a clock faked to DATE.  That
# zsh runs in a pseudo-terminal (zpty), with FPATH (zsh code, such as
# "fpath=(DIR $fpath)") run before completion is set up from scratch, and
# compadd made to print each match it adds; LINE and a tab are typed into
# it.  WORK is a folder for its scripts.
zsh_offers() {
    local work=$1 fpath_code=$2 date=$3 line=$4
    cat >"$work/zsh-setup.zsh" <<SETUP
PROMPT='' RPROMPT=''
$fpath_code
autoload -U compinit && compinit -u -D
zstyle ':completion:*' insert-tab false
bindkey '^I' complete-word
zle -C complete-word complete-word _rovi_capture
_rovi_capture() { _main_complete "\$@"; print -r -- '<done>' }
compadd() {
    # Calls that only test or collect matches add none.
    if [[ \${@[1,(i)(-|--)]} == *-(O|A|D)\\ * ]]; then
        builtin compadd "\$@"
        return
    fi
    local -a hits
    builtin compadd -A hits "\$@"
    local h
    for h in \$hits; do print -r -- "<hit>\$h"; done
    builtin compadd "\$@"
}
SETUP
    cat >"$work/zsh-capture.zsh" <<'CAPTURE'
zmodload zsh/zpty || exit 3
zpty z zsh -f -i
zpty -w z "source ${(q)1}; print -r -- '<rea''dy>'"
local line
repeat 200; do zpty -r z line || exit 3; [[ $line == *'<ready>'* ]] && break; done
zpty -w -n z "$2"$'\t'
while zpty -r z line; do
    [[ $line == *'<done>'* ]] && break
    [[ $line == *'<hit>'* ]] && print -r -- "${${line#*<hit>}%%$'\r'*}"
done
zpty -d z
CAPTURE
    faketime "$date" timeout 30 zsh -f "$work/zsh-capture.zsh" "$work/zsh-setup.zsh" "$line"
}
