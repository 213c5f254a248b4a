# Sourced by the activation runners after session.sh: talking to the launcher (a line asked,
# a line answered) on the descriptors $to_launcher and $from_launcher the runner opened.
#   ask WORD                        the launcher's answer in $reply
#   expect_launcher_focus yes|no MESSAGE
ask() {
  echo "$1" >&"$to_launcher"
  read -r -t 25 reply <&"$from_launcher" || fail "the launcher did not answer \"$1\""
}

# Waits (bounded) until the launcher says it has the keyboard (yes) or has lost it (no).
expect_launcher_focus() {
  local until=$((SECONDS + 20))
  while :; do
    ask focused
    [ "$reply" = "$1" ] && return 0
    [ $SECONDS -lt $until ] || fail "$2"
    sleep 0.05
  done
}
