# A throw-away PostgreSQL cluster for the `pg` tests: created in a temporary
# folder, listening on 127.0.0.1 at a free port, removed again by nurk_pg_stop.
# Exports NURK_PG_CONNECT, an ODBC connection text for psqlODBC; the pg tests
# skip with a visible reason when it is unset. NURK_PG_DIR and NURK_PG_PORT let a
# test stop the server and start it again (nurk_pg_server stop|start).

nurk_pg_bin() {
  ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

nurk_pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

nurk_pg_start() {
  local bin
  bin=$(nurk_pg_bin)
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "PostgreSQL server binaries not found: pg tests will be skipped"
    return 0
  fi
  NURK_PG_DIR=$(mktemp -d /tmp/nurk-pg.XXXXXX)
  [ "$(id -u)" -eq 0 ] && chown postgres "$NURK_PG_DIR"
  NURK_PG_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  nurk_pg_as_owner "$bin/initdb" -D "$NURK_PG_DIR/data" -U nurk --auth=trust -E UTF8 >"$NURK_PG_DIR/initdb.log" 2>&1
  nurk_pg_server start
  export NURK_PG_CONNECT="DRIVER=PostgreSQL Unicode;Server=127.0.0.1;Port=$NURK_PG_PORT;Database=postgres;Uid=nurk"
  export NURK_PG_DIR NURK_PG_PORT
  echo "PostgreSQL test cluster on 127.0.0.1:$NURK_PG_PORT"
}

# Stops (fast: open sessions are ended) or starts the server of the cluster made by
# nurk_pg_start, keeping its data.
nurk_pg_server() {
  local bin
  bin=$(nurk_pg_bin)
  case "$1" in
    start)
      nurk_pg_as_owner "$bin/pg_ctl" -D "$NURK_PG_DIR/data" -l "$NURK_PG_DIR/server.log" -w \
        -o "-c listen_addresses=127.0.0.1 -c port=$NURK_PG_PORT -c unix_socket_directories=$NURK_PG_DIR" start >/dev/null ;;
    stop)
      nurk_pg_as_owner "$bin/pg_ctl" -D "$NURK_PG_DIR/data" -m fast -w stop >/dev/null ;;
  esac
}

nurk_pg_stop() {
  [ -n "${NURK_PG_DIR:-}" ] || return 0
  nurk_pg_as_owner "$(nurk_pg_bin)/pg_ctl" -D "$NURK_PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$NURK_PG_DIR"
  NURK_PG_DIR=
}
