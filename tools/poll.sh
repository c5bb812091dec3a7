# Bounded polling for the shell scripts; source it.
# poll TRIES COMMAND...: runs COMMAND every 0.05 s until it succeeds, at most TRIES times.
poll() {
    local tries=$1
    shift
    for ((n = 0; n < tries; n++)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
