#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the gift server's tests, in a fresh
# temporary folder, listening only on a Unix socket in that folder.
#   postgres_cluster.sh start STATE_DIR   starts one; STATE_DIR/socket_dir names its socket folder
#   postgres_cluster.sh stop STATE_DIR    stops it and removes its folder
# PostgreSQL refuses to run as root, so as root the cluster runs as "nobody".
set -euo pipefail

command="${1:?start or stop}"
state="${2:?state folder}"

as_cluster_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  [ -f "$state/socket_dir" ] || return 0
  local base bin
  base="$(cat "$state/socket_dir")"
  bin="$(cat "$state/bin_dir")"
  as_cluster_owner "$bin/pg_ctl" -D "$base/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$base"
  rm -f "$state/socket_dir" "$state/bin_dir"
}

case "$command" in
  start)
    bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)"
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
      echo "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb): run ./scripts/install-deps --test" >&2
      exit 1
    fi
    mkdir -p "$state"
    stop_cluster
    base="$(mktemp -d /tmp/glacimo-pg-XXXXXX)"
    chmod 755 "$base"
    if [ "$(id -u)" -eq 0 ]; then chown nobody "$base"; fi
    as_cluster_owner "$bin/initdb" -D "$base/data" -U glacimo --auth=trust -E UTF8 --no-locale --no-sync \
      >"$base/initdb.log" 2>&1 || { cat "$base/initdb.log" >&2; exit 1; }
    # fsync off: the cluster lives only for one test run.
    as_cluster_owner "$bin/pg_ctl" -D "$base/data" -l "$base/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$base' -c fsync=off -c max_connections=300" \
      start >/dev/null || { cat "$base/server.log" >&2; exit 1; }
    echo "$bin" >"$state/bin_dir"
    echo "$base" >"$state/socket_dir"
    ;;
  stop)
    stop_cluster
    ;;
  *)
    echo "usage: $0 start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
