# The embedded default database of the program: its built-in connection settings name the
# ODBC data source "oracle_zarn" with no user and no password. nurk_prepare_data_source
# defines that data source as a SQLite file in the user's data folder, in a private
# odbc.ini there, and exports ODBCINI so that unixODBC reads it:
#
#   ${XDG_DATA_HOME:-~/.local/share}/nurk/odbc.ini      the data source definition
#   ${XDG_DATA_HOME:-~/.local/share}/nurk/nurk.sqlite   the database (made on first connect)
#
# The odbc.ini is written only when it is missing, so a user who points "oracle_zarn" at
# another database (or adds data sources of their own) keeps the edit. A user whose own
# odbc.ini (${ODBCINI:-~/.odbc.ini}) already defines "oracle_zarn" keeps that definition:
# nothing is written or exported then. Drivers stay those of the system's odbcinst.ini.
#
# Returns non-zero, after saying why, when no SQLite3 ODBC driver is installed; the program
# then asks for a connection at start-up.

nurk_sqlite_odbc_driver() {
  if command -v odbcinst >/dev/null 2>&1 && odbcinst -q -d -n SQLite3 >/dev/null 2>&1; then
    echo SQLite3
    return 0
  fi
  local library
  for library in /usr/lib/*/odbc/libsqlite3odbc.so /usr/lib/odbc/libsqlite3odbc.so \
    /usr/local/lib/libsqlite3odbc.so; do
    if [ -f "$library" ]; then
      echo "$library"
      return 0
    fi
  done
  return 1
}

nurk_prepare_data_source() {
  local user_ini="${ODBCINI:-$HOME/.odbc.ini}"
  if [ -f "$user_ini" ] && grep -q '^[[:space:]]*\[oracle_zarn\]' "$user_ini"; then
    return 0
  fi
  local folder="${XDG_DATA_HOME:-$HOME/.local/share}/nurk"
  local ini="$folder/odbc.ini"
  if [ ! -e "$ini" ]; then
    local driver
    if ! driver=$(nurk_sqlite_odbc_driver); then
      echo "No SQLite3 ODBC driver (package libsqliteodbc): the embedded database is not set up" >&2
      return 1
    fi
    mkdir -p "$folder" || return 1
    # Written aside and moved into place, so that an interrupted run leaves no half file.
    local partial
    partial=$(mktemp "$folder/.odbc.ini.XXXXXX") || return 1
    printf '[oracle_zarn]\nDescription=NURK embedded database\nDriver=%s\nDatabase=%s\n' \
      "$driver" "$folder/nurk.sqlite" >"$partial" &&
      mv -n "$partial" "$ini"
    rm -f "$partial"
    [ -e "$ini" ] || return 1
  fi
  export ODBCINI="$ini"
}
