#!/usr/bin/env bash
# The HTTPS server of the Windows build's HTTPS case, run on the Linux side: the Windows build
# has no OpenSSL to serve TLS with, and Wine reaches 127.0.0.1. openssl s_server with a
# self-signed certificate serves the responses in FOLDER's files; ctest starts and stops it
# around the HTTP cases.
#   linux-https-server.sh start FOLDER   FOLDER/url holds its address once it listens
#   linux-https-server.sh stop FOLDER
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: linux-https-server.sh start|stop FOLDER" >&2; exit 2; }
folder=$2

stop() {
  [ -e "$folder/pid" ] || return 0
  kill "$(cat "$folder/pid")" 2>/dev/null || true
  rm -f "$folder/pid" "$folder/url"
}

case $1 in
  start)
    stop
    mkdir -p "$folder/files"
    # -HTTP serves each file as a whole response; its length lets the client end without
    # waiting for the connection's close, which s_server is slow to give.
    printf 'HTTP/1.0 200 OK\r\nContent-Length: 8\r\n\r\nover tls' >"$folder/files/secure"
    openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
      -keyout "$folder/key.pem" -out "$folder/cert.pem" 2>/dev/null
    # Port 0: the server picks a free one and names it on its first line. Every descriptor goes
    # to a file or /dev/null, or ctest would wait for the server to end.
    (
      cd "$folder/files"
      exec setsid openssl s_server -accept 127.0.0.1:0 -cert ../cert.pem \
        -key ../key.pem -HTTP </dev/null >../log 2>&1
    ) &
    echo $! >"$folder/pid"
    for _ in $(seq 100); do
      port=$(sed -n 's/^ACCEPT 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$folder/log" 2>/dev/null || true)
      if [ -n "$port" ]; then
        echo "https://127.0.0.1:$port" >"$folder/url"
        exit 0
      fi
      kill -0 "$(cat "$folder/pid")" 2>/dev/null || break
      sleep 0.1
    done
    echo "linux-https-server: openssl s_server did not start; its log:" >&2
    cat "$folder/log" >&2 || true
    stop
    exit 1
    ;;
  stop) stop ;;
  *) echo "usage: linux-https-server.sh start|stop FOLDER" >&2; exit 2 ;;
esac
