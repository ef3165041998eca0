#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A simulated LAN made of network namespaces: PREFIX-lan holds a bridge, and the PC
# (PREFIX-pc) and every appliance (PREFIX-a1 ... PREFIX-aN) are joined to it by a veth pair.
# A LAN of two segments (up2) has a second bridge, with the PC and some appliances on both.
# Every LAN has its own namespaces, so all LANs use the same subnet without meeting.
# Nothing here ever changes the namespace the script is called from.
set -euo pipefail

readonly SUBNET=10.77.0
readonly PC_ADDR=$SUBNET.1
readonly SUBNET2=10.78.0 # the second segment of a LAN made by up2
readonly PC_ADDR2=$SUBNET2.1
readonly MAX_APPLIANCES=244 # 10.77.0.11 ... 10.77.0.254
readonly LOSS_TABLE=kx20loss
readonly LOSS_PORTS='7788, 7789'
readonly READY_SECONDS=5 # bound for the bridge ports to come up
readonly TERM_SECONDS=2  # bound for processes to leave after SIGTERM (and again after SIGKILL)

prog=${0##*/}

usage() {
    cat <<EOF
usage:
  $prog up PREFIX N           build a LAN: bridge in PREFIX-lan, PC PREFIX-pc ($PC_ADDR/24),
                              appliances PREFIX-a1..PREFIX-aN ($SUBNET.(10+i)/24), 1 <= N <= $MAX_APPLIANCES
  $prog up2 PREFIX N1 N2 NB   build two segments: bridges br0 ($SUBNET.0/24) and br1
                              ($SUBNET2.0/24) in PREFIX-lan; the PC on both (eth0 $PC_ADDR, eth1
                              $PC_ADDR2), its default route on eth0 and no route of its own for
                              the limited broadcast; appliances a1..aN1 on segment 1, the next
                              N2 on segment 2, the next NB on both (eth0 and eth1); appliance i
                              has .(10+i) on each segment it is on
  $prog exec PREFIX HOST CMD...
                              run CMD inside HOST (pc, aI, or lan for the bridge)
  $prog loss PREFIX PCT [HOST]
                              drop PCT % of UDP datagrams to ports $LOSS_PORTS: without HOST once
                              on the bridge for every datagram between any two hosts, with HOST
                              in that host, both directions; PCT 0 removes the rule (without
                              HOST: everywhere in the LAN)
  $prog down PREFIX           stop every process in the LAN's namespaces and delete them
                              (idempotent; also cleans a half-built LAN)
  $prog list                  print every LAN: PREFIX, its number of appliances, and
                              'incomplete' when its bridge or PC namespace is missing
  $prog check                 exit 0 when LANs can be built here, else say why
PREFIX: 1 to 10 lower-case letters or digits, starting with a letter (PREFIX-a$MAX_APPLIANCES must
fit an interface name).
EOF
}

die() {
    echo "$prog: $*" >&2
    exit 1
}

check_prefix() {
    [[ ${1-} =~ ^[a-z][a-z0-9]{0,9}$ ]] ||
        die "bad PREFIX '${1-}': 1 to 10 lower-case letters or digits, starting with a letter"
}

# Why LANs cannot be built here, or nothing.
unavailable_reason() {
    if [[ $(id -u) != 0 ]]; then
        echo "needs root"
    elif ! grep -Eq '^[[:space:]]*0[[:space:]]+0[[:space:]]+4294967295[[:space:]]*$' \
        /proc/self/uid_map 2>/dev/null; then
        echo "needs root of the machine, not of a user namespace"
    elif ! command -v ip >/dev/null; then
        echo "needs ip (Debian package iproute2)"
    elif ! command -v nft >/dev/null; then
        echo "needs nft (Debian package nftables)"
    elif ! ip netns list >/dev/null 2>&1; then
        echo "'ip netns list' fails"
    fi
}

need_tools() {
    local why
    why=$(unavailable_reason)
    [[ -z $why ]] || die "$why"
}

# Names of all namespaces. A name left without its mount by a half-made namespace makes
# ip complain; it is still listed.
all_namespaces() {
    ip netns list 2>/dev/null | awk '{print $1}'
}

# Names of the existing namespaces of PREFIX, one a line.
lan_namespaces() {
    all_namespaces | grep -E "^$1-(lan|pc|a[0-9]+)\$" || true
}

ns_exists() {
    all_namespaces | grep -qxF "$1"
}

# dev:inode of each namespace file given, one a line ("-" when it cannot be read).
ns_ids() {
    local f
    for f in "$@"; do stat -L -c '%d:%i' "$f" 2>/dev/null || echo -; done
}

# The machine's namespace and the one this script runs in: never to be acted on.
host_ids=
host_ids() {
    [[ -n $host_ids ]] || host_ids=$(ns_ids /proc/1/ns/net /proc/$$/ns/net)
    echo "$host_ids"
}

# True when one of the named namespaces is the host's own.
is_host_namespace() {
    local id
    for id in $(ns_ids "${@/#//run/netns/}"); do
        [[ $id != - ]] && grep -qxF -- "$id" <<<"$(host_ids)" && return 0
    done
    return 1
}

guard_namespace() {
    ns_exists "$1" || die "no namespace $1"
    ! is_host_namespace "$1" || die "namespace $1 is the host's own: refusing"
}

host_namespace() { # PREFIX HOST
    [[ $2 =~ ^(pc|lan|a[1-9][0-9]*)$ ]] || die "bad HOST '$2': pc, lan or aI"
    echo "$1-$2"
}

cmd_up() {
    [[ $# == 2 ]] || die "up needs PREFIX N"
    local prefix=$1 n=$2 i hosts=("pc:1")
    check_prefix "$prefix"
    check_count "$n" 1
    for ((i = 1; i <= n; i++)); do hosts+=("a$i:1"); done
    build "$prefix" "${hosts[@]}"
    echo "LAN $prefix up: PC $PC_ADDR, $n appliance(s) $SUBNET.11 ... $SUBNET.$((10 + n))"
}

cmd_up2() {
    [[ $# == 4 ]] || die "up2 needs PREFIX N1 N2 NB"
    local prefix=$1 n1=$2 n2=$3 nb=$4 i hosts=("pc:12")
    check_prefix "$prefix"
    check_count "$n1" 0
    check_count "$n2" 0
    check_count "$nb" 0
    ((n1 + n2 + nb >= 1 && n1 + n2 + nb <= MAX_APPLIANCES)) ||
        die "bad N1 N2 NB: 1 to $MAX_APPLIANCES appliances in all"
    for ((i = 1; i <= n1 + n2 + nb; i++)); do
        if ((i <= n1)); then
            hosts+=("a$i:1")
        elif ((i <= n1 + n2)); then
            hosts+=("a$i:2")
        else
            hosts+=("a$i:12")
        fi
    done
    build "$prefix" "${hosts[@]}"
    echo "LAN $prefix up: PC $PC_ADDR and $PC_ADDR2; appliances a1..a$n1 on segment 1," \
        "a$((n1 + 1))..a$((n1 + n2)) on segment 2, a$((n1 + n2 + 1))..a$((n1 + n2 + nb)) on both"
}

check_count() { # N LEAST
    if ! [[ $1 =~ ^(0|[1-9][0-9]{0,2})$ ]] || (($1 < $2 || $1 > MAX_APPLIANCES)); then
        die "bad N '$1': $2 to $MAX_APPLIANCES appliances"
    fi
}

# Builds the namespaces of a LAN from HOST:SEGMENTS words ("pc:1", "a3:12"): each host is
# joined to the bridge of each segment it names, its first link eth0, its second eth1.
build() { # PREFIX HOST:SEGMENTS...
    local prefix=$1
    shift
    need_tools
    [[ -z $(lan_namespaces "$prefix") ]] || die "LAN $prefix exists already; run '$prog down $prefix' first"

    # Whatever fails from here on, nothing of the LAN stays behind.
    # (PREFIX is checked, so it can be expanded into the trap now.)
    # shellcheck disable=SC2064
    trap "echo '$prog: building LAN $prefix failed; removing it' >&2; cmd_down $prefix >/dev/null" EXIT

    local lan=$prefix-lan word host segs hosts=() links=0
    for word in "$@"; do hosts+=("${word%%:*}"); done

    {
        echo "netns add $lan"
        for host in "${hosts[@]}"; do echo "netns add $prefix-$host"; done
    } | ip -batch -
    ! is_host_namespace "$lan" "${hosts[@]/#/$prefix-}" || die "a new namespace is the host's own"

    local two=0
    for word in "$@"; do [[ ${word#*:} != *2* ]] || two=1; done
    {
        echo "link set lo up"
        echo "link add br0 type bridge stp_state 0 mcast_snooping 0"
        echo "link set br0 up"
        if ((two)); then
            echo "link add br1 type bridge stp_state 0 mcast_snooping 0"
            echo "link set br1 up"
        fi
        for word in "$@"; do
            host=${word%%:*} segs=${word#*:}
            # The bridge side is named after the host (a second link gets a "b").
            local side=$host dev=eth0 seg
            for ((k = 0; k < ${#segs}; k++)); do
                seg=${segs:k:1}
                echo "link add $side type veth peer name $dev netns $prefix-$host"
                echo "link set $side master br$((seg - 1)) up"
                side=${host}b dev=eth1
            done
        done
    } | ip -n "$lan" -batch -

    local addr seg k dev
    for word in "$@"; do
        host=${word%%:*} segs=${word#*:}
        links=$((links + ${#segs}))
        {
            echo "link set lo up"
            dev=eth0
            for ((k = 0; k < ${#segs}; k++)); do
                seg=${segs:k:1}
                local net=$SUBNET
                ((seg == 1)) || net=$SUBNET2
                if [[ $host == pc ]]; then addr=$net.1; else addr=$net.$((10 + ${host#a})); fi
                echo "addr add $addr/24 brd + dev $dev"
                echo "link set $dev up"
                dev=eth1
            done
            if [[ $host == pc ]]; then
                # Without a route the limited broadcast has nowhere to go. On two segments the
                # PC has a default route instead, as a computer on two networks does: the
                # kernel then sends the limited broadcast out of eth0 alone.
                if ((${#segs} == 1)); then
                    echo "route add 255.255.255.255/32 dev eth0"
                else
                    echo "route add default dev eth0"
                fi
            fi
        } | ip -n "$prefix-$host" -batch -
    done
    if ((two)); then
        # An appliance on both segments answers from its first address on either: a strict
        # reverse path filter would drop its answers that come in on eth1.
        ip netns exec "$prefix-pc" sysctl -q -w net.ipv4.conf.all.rp_filter=0 \
            net.ipv4.conf.eth0.rp_filter=0 net.ipv4.conf.eth1.rp_filter=0 >/dev/null
    fi

    # Ready when every bridge port forwards (STP is off, so this is quick).
    local deadline=$((SECONDS + READY_SECONDS)) ports forwarding
    while :; do
        ports=$(bridge -n "$lan" link show)
        forwarding=$(grep -c 'state forwarding' <<<"$ports" || true)
        ((forwarding == links)) && break
        ((SECONDS < deadline)) ||
            die "bridge of $prefix: $forwarding of $links ports forwarding after ${READY_SECONDS}s"
        sleep 0.05
    done
    trap - EXIT
}

cmd_exec() {
    [[ $# -ge 3 ]] || die "exec needs PREFIX HOST CMD..."
    local prefix=$1 ns
    check_prefix "$prefix"
    ns=$(host_namespace "$prefix" "$2")
    shift 2
    ns_exists "$ns" || die "$ns is not a host of LAN $prefix"
    guard_namespace "$ns"
    exec ip netns exec "$ns" "$@"
}

# Sets the loss rule in one namespace: nft ruleset for FAMILY with the given hooks.
set_loss_rule() { # NS PCT FAMILY HOOK...
    local ns=$1 pct=$2 family=$3 hook chance=
    shift 3
    # numgen yields 0..99, so 100 % is a plain drop.
    ((pct == 100)) || chance="numgen random mod 100 < $pct "
    guard_namespace "$ns"
    {
        # Declaring then deleting makes the removal work whether or not the table exists.
        echo "table $family $LOSS_TABLE"
        echo "delete table $family $LOSS_TABLE"
        if ((pct > 0)); then
            echo "table $family $LOSS_TABLE {"
            for hook in "$@"; do
                echo "  chain $hook {"
                echo "    type filter hook $hook priority 0; policy accept;"
                echo "    udp dport { $LOSS_PORTS } ${chance}counter drop"
                echo "  }"
            done
            echo "}"
        fi
    } | ip netns exec "$ns" nft -f -
}

cmd_loss() {
    [[ $# == 2 || $# == 3 ]] || die "loss needs PREFIX PCT [HOST]"
    local prefix=$1 pct=$2 ns
    check_prefix "$prefix"
    [[ $pct =~ ^(100|[1-9]?[0-9])$ ]] || die "bad PCT '$pct': 0 to 100"
    need_tools
    ns_exists "$prefix-lan" || die "no LAN $prefix"
    if [[ $# == 3 ]]; then
        ns=$(host_namespace "$prefix" "$3")
        [[ $3 != lan ]] || die "HOST lan: give no HOST for loss on the bridge"
        ns_exists "$ns" || die "$ns is not a host of LAN $prefix"
        set_loss_rule "$ns" "$pct" inet input output
    else
        set_loss_rule "$prefix-lan" "$pct" bridge forward
        if ((pct == 0)); then
            for ns in $(lan_namespaces "$prefix"); do
                [[ $ns == "$prefix-lan" ]] || set_loss_rule "$ns" 0 inet
            done
        fi
    fi
}

# Process ids inside the named namespaces (none for the host's own).
pids_in() {
    local ns
    for ns in "$@"; do
        is_host_namespace "$ns" || ip netns pids "$ns" 2>/dev/null || true
    done
}

# Signals every process in the namespaces and waits, bounded, until none is left.
signal_and_wait() { # SIGNAL NS...
    local sig=$1 pids deadline=$((SECONDS + TERM_SECONDS))
    shift
    pids=$(pids_in "$@")
    [[ -n $pids ]] || return 0
    # shellcheck disable=SC2086
    kill "-$sig" $pids 2>/dev/null || true
    while [[ -n $(pids_in "$@") ]]; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

cmd_down() {
    [[ $# == 1 ]] || die "down needs PREFIX"
    local prefix=$1 ns all failed=0
    check_prefix "$prefix"
    need_tools
    mapfile -t all < <(lan_namespaces "$prefix")
    if [[ ${#all[@]} == 0 ]]; then
        echo "LAN $prefix: nothing to remove"
        return 0
    fi
    signal_and_wait TERM "${all[@]}" || signal_and_wait KILL "${all[@]}" ||
        echo "$prog: warning: processes still running in LAN $prefix" >&2
    # Deleting a namespace also deletes the veth ends in it, and with them their peers.
    for ns in "${all[@]}"; do
        ip netns del "$ns" 2>/dev/null || ! ns_exists "$ns" || {
            echo "$prog: cannot delete namespace $ns" >&2
            failed=1
        }
    done
    ((failed == 0)) || exit 1
    echo "LAN $prefix down: ${#all[@]} namespace(s) removed"
}

cmd_list() {
    [[ $# == 0 ]] || die "list takes no arguments"
    all_namespaces | awk -F- '
        NF == 2 && $1 ~ /^[a-z][a-z0-9]*$/ && length($1) <= 10 && $2 ~ /^(lan|pc|a[0-9]+)$/ {
            seen[$1] = 1
            if ($2 ~ /^a/) n[$1]++; else has[$1, $2] = 1
        }
        END {
            for (p in seen)
                printf "%s %d%s\n", p, n[p], (has[p, "lan"] && has[p, "pc"]) ? "" : " incomplete"
        }' | sort
}

cmd_check() {
    [[ $# == 0 ]] || die "check takes no arguments"
    local why
    why=$(unavailable_reason)
    [[ -z $why ]] || die "$why"
    echo "simulated LANs can be built here"
}

[[ $# -ge 1 ]] || {
    usage >&2
    exit 2
}
command=$1
shift
case $command in
up) cmd_up "$@" ;;
up2) cmd_up2 "$@" ;;
exec) cmd_exec "$@" ;;
loss) cmd_loss "$@" ;;
down) cmd_down "$@" ;;
list) cmd_list "$@" ;;
check) cmd_check "$@" ;;
-h | --help | help) usage ;;
*)
    usage >&2
    die "unknown command '$command'"
    ;;
esac
