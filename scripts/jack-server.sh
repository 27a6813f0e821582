# Sourced by scripts/test and scripts/run: a JACK server (dummy back end, no sound card) of this
# checkout's own.
#
# JACK keeps at most eight servers in a registry shared by the whole machine, and a server that
# was killed hard keeps its entry until a server of the same name starts again. So the name is
# the same for every run of one checkout (a later run reclaims what an interrupted one left), the
# entries of other killed servers are reclaimed the same way when the registry runs short (a fresh
# clone's run on a machine where other checkouts' tests were cut off), and the server is stopped
# gently: SIGTERM, and time to go.

# tamrix-PURPOSE-XXXXXXXX, the last part from this checkout's path.
jack_server_name() {
    echo "tamrix-$1-$(pwd -P | md5sum | cut -c1-8)"
}

# Whether the process runs (a zombie, ended but not yet reaped by its parent, does not).
jack_alive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) } # the fields after the command's name, the state first
    [[ $stat != Z* ]]
}

# The registry of servers (libjack's POSIX shared memory), one entry a line: its pid, 0 for a free
# entry, and its name, "jack-UID:NAME:". The header gives its length; the eight entries follow it.
jack_registry() {
    local registry=/dev/shm/jack-shm-registry
    [ -r "$registry" ] || return 0
    # "JACK" as a little-endian word; anything else is a layout this does not know.
    [ "$(head -c 4 "$registry")" = KCAJ ] || return 0
    local header
    header=$(od -An -t u4 -j 16 -N 4 "$registry" | tr -d ' ')
    ((header > 24 && (header - 24) % 8 == 0)) || return 0
    local entry=$(((header - 24) / 8)) i offset pid
    for ((i = 0; i < 8; i++)); do
        offset=$((24 + entry * i))
        pid=$(od -An -t u4 -j "$offset" -N 4 "$registry" | tr -d ' ')
        echo "$pid $(dd if="$registry" bs=1 skip=$((offset + 4)) count=$((entry - 4)) \
                     2>/dev/null | tr -d '\0')"
    done
}

# Frees the registry's entries of this user's servers that were killed hard (by any checkout, a
# test, a machine that went down) when fewer than two are free (this checkout's server and the
# tests' own): a server of the same name, started and stopped gently, takes its entry back. Only
# then, since a server killed on purpose is about to be started again by whoever killed it.
# OWN, the server about to start, reclaims its entry itself.
reclaim_jack_registry() {
    local own=$1 log=$2 entries pid name
    entries=$(jack_registry)
    [ -n "$entries" ] && (($(grep -c '^0 ' <<<"$entries") < 2)) || return 0
    while read -r pid name; do
        [ "$pid" != 0 ] && ! jack_alive "$pid" && [[ $name == "jack-$(id -u):"?*: ]] || continue
        name=${name#"jack-$(id -u):"}
        name=${name%:}
        [ "$name" = "$own" ] && continue
        echo "JACK: the registry still holds $name, whose server was killed; reclaiming it" >&2
        if start_server "$name" "$log" reclaim 2>/dev/null; then
            stop_jack
        fi
    done <<<"$entries"
}

# Starts the server NAME with its output in LOG and waits until a client can connect; sets
# jack_pid. On failure says why in one line on standard error and returns 1.
start_jack() {
    reclaim_jack_registry "$1" "$2"
    start_server "$@"
}

start_server() {
    local name=$1 log=$2 who=${3:-scripts}
    jack_pid=
    if JACK_DEFAULT_SERVER=$name JACK_NO_START_SERVER=1 jack_wait --check 2>/dev/null |
        grep -qx running; then
        echo "$who: a JACK server named $name is already running (another run of this" \
             "checkout?); stop it first." >&2
        return 1
    fi
    # Synchronous mode with a client timeout of half a second: the server waits for a client
    # that a loaded machine slows down, instead of dropping that cycle's MIDI data. A longer
    # timeout would stall the server for many seconds when a client is killed.
    jackd --no-realtime --sync --timeout 500 --name "$name" -d dummy -r 48000 -p 1024 \
        >"$log" 2>&1 &
    jack_pid=$!
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        if JACK_DEFAULT_SERVER=$name JACK_NO_START_SERVER=1 jack_wait --check 2>/dev/null |
            grep -qx running; then
            return 0
        fi
        jack_alive "$jack_pid" || break
        sleep 0.1
    done
    if grep -q "Too many servers already active" "$log"; then
        echo "$who: this machine's JACK registry is full (it holds 8 servers, and a server" \
             "killed hard keeps its place until one of the same name starts): the tests over" \
             "real MIDI ports cannot run here; see $log." >&2
    else
        echo "$who: the JACK server $name did not start within 20 s (its log: $log):" \
             "$(grep -v '^$' "$log" | tail -n 1)" >&2
    fi
    stop_jack
    return 1
}

# Stops the server that start_jack started: SIGTERM, then up to 30 s for it to go (a loaded
# machine can hold it for seconds); only a server that ignores that is killed, which is said.
stop_jack() {
    [ -n "${jack_pid:-}" ] || return 0
    local pid=$jack_pid
    jack_pid=
    kill "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    local tries
    for ((tries = 0; tries < 300; tries++)); do
        jack_alive "$pid" || break
        sleep 0.1
    done
    if jack_alive "$pid"; then
        echo "the JACK server (pid $pid) ignored SIGTERM for 30 s; killing it (the next run" \
             "of this checkout reclaims its registry entry)" >&2
        kill -9 "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}
