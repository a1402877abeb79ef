#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests: postgres-cluster.sh check|start|createdb|stop DIR
#
# check: exits 0 when the machine has PostgreSQL's server binaries, 77 when it has none (the
#        tests then leave their PostgreSQL cases out and say so).
# start: initdb and pg_ctl (a Unix socket, no TCP port), as an unprivileged user when run as root
#        (postgres refuses to run as root), and DIR/conninfo for libpq. Does nothing when the
#        cluster of DIR runs already.
# restart DIR [SECONDS]: stops the running cluster as an administrator's restart does (fast: its
#        clients' connections are cut), keeps it down SECONDS (0), and starts it again, data kept.
# stop:  stops it and removes it and DIR.
# createdb DIR NAME: a new, empty database NAME in the running cluster (dropped first when it exists);
#        prints the libpq connection string to it.
# The server binaries are Debian's (/usr/lib/postgresql/*/bin, or QVR_POSTGRES_BIN); nothing of the
# machine's own PostgreSQL service is used or needed. start exits 77 too without them.
set -euo pipefail
action=${1:?start or stop}
dir=${2:?folder}
no_binaries=77
bin=${QVR_POSTGRES_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
if [ ! -x "$bin/initdb" ]; then
  case $action in
    check) exit $no_binaries ;;
    stop) rm -rf "$dir"; exit 0 ;;
    *) echo "postgres-cluster: no PostgreSQL server binaries (scripts/install-deps installs them)" >&2; exit $no_binaries ;;
  esac
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

# The cluster itself lives in a folder of its own under /tmp, named in DIR/home: the unprivileged
# owner can reach it whatever the permissions above DIR, and its socket's path stays short.
home=$(cat "$dir/home" 2>/dev/null || true)

# Durability is not what the tests measure; many clients each take several connections.
start_server() {
  as_owner "$bin/pg_ctl" -D "$home/data" -l "$home/server.log" -w -t 60 \
    -o "-k $home -c listen_addresses='' -c max_connections=400 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null
}

case $action in
  check) ;;
  restart)
    [ -n "$home" ] || { echo "postgres-cluster: no cluster in $dir" >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$home/data" -m fast -w stop >/dev/null
    sleep "${3:-0}"
    start_server || { cat "$home/server.log" >&2; exit 1; }
    ;;
  createdb)
    name=${3:?database name}
    "$bin/dropdb" -h "$home" -U qvr --if-exists "$name" 2>/dev/null
    "$bin/createdb" -h "$home" -U qvr "$name"
    echo "host=$home user=qvr dbname=$name"
    ;;
  start)
    if [ -n "$home" ] && as_owner "$bin/pg_ctl" -D "$home/data" status >/dev/null 2>&1; then exit 0; fi
    [ -n "$home" ] && rm -rf "$home"
    rm -rf "$dir"
    mkdir -p "$dir"
    home=$(mktemp -d /tmp/qvr-pg-XXXXXX)
    chmod 755 "$home"
    [ "$(id -u)" -eq 0 ] && chown nobody "$home"
    as_owner "$bin/initdb" -D "$home/data" -U qvr --auth=trust -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; rm -rf "$home"; exit 1; }
    start_server || { cat "$home/server.log" >&2; rm -rf "$home"; exit 1; }
    echo "$home" >"$dir/home"
    echo "host=$home user=qvr dbname=postgres" >"$dir/conninfo"
    ;;
  stop)
    # Immediate: the data goes with the folder, so no shutdown checkpoint need write it first.
    if [ -n "$home" ] && [ -d "$home/data" ]; then
      as_owner "$bin/pg_ctl" -D "$home/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    [ -n "$home" ] && rm -rf "$home"
    rm -rf "$dir"
    ;;
  *)
    echo "postgres-cluster: check, start, createdb, restart or stop, not $action" >&2
    exit 2
    ;;
esac
