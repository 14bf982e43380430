# The signal steps both test wrappers share, their traps set as it is sourced; sourced after the wrapper has defined stop(), which
# ends what it made and then ends the wrapper by the signal. The wrapper sets `starting` while it
# makes something whose number it has yet to note, and calls started() once it has noted it.

# A signal that comes while something is being made (between its making and the note of its
# number) waits until the number is noted, so that nothing is left behind.
on_signal() {
    caught=$1
    [ -n "$starting" ] || stop "$1"
}
started() {
    starting=
    [ -z "$caught" ] || stop "$caught"
}
# Waits for the process $1 to end, in short steps in the foreground: Debian's POSIX shell (dash)
# may hold a signal that comes just as a "wait" begins until the awaited process ends, while a
# short command puts off the signal's handling only until it ends.
await_end() {
    while kill -0 "$1" 2>/dev/null; do
        sleep 0.1
    done
}

trap 'on_signal HUP' HUP
trap 'on_signal INT' INT
trap 'on_signal TERM' TERM
