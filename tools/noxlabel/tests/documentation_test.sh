#!/bin/bash
# The man pages build with scdoc and name every option each command's --help shows;
# the bash completion offers those options and completes the values it knows.
# Arguments: the noxlabel program, the folder of the man page sources, the completion.
set -u
program=$1
man=$2
completion=$3
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for page in noxlabel.1 noxlabel.5; do
  if ! output=$(scdoc <"$man/$page.scd" 2>&1 >"$TMPDIR/$page"); then
    fail "$page.scd does not build: $output"
  fi
done
if ! grep -q '^\.SH EXIT STATUS' "$TMPDIR/noxlabel.1"; then
  fail "noxlabel.1 has no EXIT STATUS section"
fi

# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null
source "$completion"

# The words completion offers for the command line "$@", the last word being completed.
complete_words() {
  COMP_WORDS=(noxlabel "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _noxlabel "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

for command in printers types print preview help; do
  options=$("$program" "$command" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
  [ -n "$options" ] || fail "$command --help shows no options"
  offered=$(complete_words "$command" --)
  for option in $options; do
    grep -qF -- "*$option*" "$man/noxlabel.1.scd" || fail "noxlabel.1 does not document $command $option"
    case " $offered " in
      *" $option "*) ;;
      *) fail "completion of '$command --' lacks $option (offers: $offered)" ;;
    esac
  done
done

expect_completion() {
  local expected=$1
  shift
  local got
  got=$(complete_words "$@")
  [ "$got" = "$expected" ] || fail "completing '$*': expected '$expected', got '$got'"
}

expect_completion "preview print printers " pr
expect_completion "pdf png " preview page.nox --format ""
expect_completion "landscape portrait " types --orientation ""
expect_completion "203 300 " preview --dpi ""
expect_completion "$("$program" printers --all | sort | tr '\n' ' ')" print --printer ""
expect_completion "help preview print printers types " help ""

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "documentation and completion agree with the program"
