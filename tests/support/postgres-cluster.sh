#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests: postgres-cluster.sh check|start|stop|restart DIR
#
# check: exits 0 when the machine has PostgreSQL's server binaries, 77 when it has none (the
#        tests then leave their PostgreSQL cases out and say so).
# start: initdb and pg_ctl in DIR (a Unix socket in DIR, no TCP port), as an unprivileged user when
#        run as root (postgres refuses to run as root), and DIR/conninfo for libpq. Does nothing when
#        the cluster in DIR runs already.
# stop:  stops it and removes DIR.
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

case $action in
  check) ;;
  createdb)
    name=${3:?database name}
    "$bin/dropdb" -h "$dir" -U qvr --if-exists "$name" 2>/dev/null
    "$bin/createdb" -h "$dir" -U qvr "$name"
    echo "host=$dir user=qvr dbname=$name"
    ;;
  start)
    if [ -f "$dir/conninfo" ] && as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then exit 0; fi
    rm -rf "$dir"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U qvr --auth=trust -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    # Durability is not what the tests measure; many clients each take several connections.
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-k $dir -c listen_addresses='' -c max_connections=400 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    echo "host=$dir user=qvr dbname=postgres" >"$dir/conninfo"
    ;;
  stop)
    # Immediate: the data goes with the folder, so no shutdown checkpoint need write it first.
    if [ -d "$dir/data" ]; then as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true; fi
    rm -rf "$dir"
    ;;
  restart)
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m fast -w -t 60 restart >/dev/null
    ;;
  *)
    echo "postgres-cluster: check, start, createdb, stop or restart, not $action" >&2
    exit 2
    ;;
esac
