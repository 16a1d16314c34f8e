#!/usr/bin/env bash
# cmake --install of the gift server into a temporary prefix: the installed
# program starts with the installed sample schedule and pictures and serves
# them, and the installed systemd units name it and pass systemd-analyze.
#   install_run.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$prefix"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$prefix" > "$prefix/install.log"
data="$prefix/share/glacimo/server"
[ -x "$prefix/bin/glacimo-server" ] || { echo "no $prefix/bin/glacimo-server"; exit 1; }

"$prefix/bin/glacimo-server" --listen 127.0.0.1:0 --database "$prefix/gifts.db" --schedule "$data/schedule.json" \
  --pictures "$data/pictures" --ready-file "$prefix/ready" 2> "$prefix/server.log" &
server=$!
for _ in $(seq 500); do [ -s "$prefix/ready" ] && break; sleep 0.01; done
address=$(head -n 1 "$prefix/ready" 2>/dev/null || true)
[ -n "$address" ] || { echo "the installed server did not start:"; cat "$prefix/server.log"; exit 1; }
python3 - "$address" <<'PYTHON'
import json, sys, urllib.request
base = "http://" + sys.argv[1]
ads = json.load(urllib.request.urlopen(base + "/api/v1/ads.json"))
picture = ads["data"][0]["image_url"]
assert urllib.request.urlopen(picture).read()[:8] == b"\x89PNG\r\n\x1a\n", picture
print("the installed server serves its sample banner", picture)
PYTHON

for unit in glacimo-server.service glacimo-server@.service; do
  file="$prefix/lib/systemd/system/$unit"
  grep -q "^ExecStart=$prefix/bin/glacimo-server " "$file" || { echo "$unit does not start the installed program"; exit 1; }
done
if command -v systemd-analyze > /dev/null; then
  (cd "$prefix/lib/systemd/system" && cp glacimo-server@.service glacimo-server@8081.service &&
    systemd-analyze verify glacimo-server.service glacimo-server@8081.service)
  echo "the units pass systemd-analyze verify"
else
  echo "systemd-analyze is not installed here: the units' syntax is not checked"
fi
