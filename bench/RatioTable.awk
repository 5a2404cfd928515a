# Gathers the "ratio LABEL: VALUE (goal G, met|MISSED)" lines of every benchmark program
# into one table; the exit status says whether a goal was missed.
BEGIN { n = 0; missed = 0; width = 5 }
{ gsub(/\033\[[0-9;]*m/, "") }
/^== / { program = $2; next }
/^ratio .*: [0-9.]+ \(goal .*, (met|MISSED)\)$/ {
    line = substr($0, 7)
    colon = match(line, /: [0-9.]+ \(goal /)
    label[n] = substr(line, 1, colon - 1)
    rest = substr(line, colon + 2)
    split(rest, parts, " \\(goal ")
    value[n] = parts[1]
    goal[n] = parts[2]
    sub(/, (met|MISSED)\)$/, "", goal[n])
    verdict[n] = rest ~ /MISSED\)$/ ? "MISSED" : "met"
    from[n] = program
    if (length(label[n]) > width) width = length(label[n])
    if (verdict[n] == "MISSED") missed++
    n++
}
END {
    printf "\n%-22s %-*s %10s  %-16s %s\n", "program", width, "ratio", "value", "goal", "result"
    for (i = 0; i < n; i++)
        printf "%-22s %-*s %10s  %-16s %s\n", from[i], width, label[i], value[i], goal[i], verdict[i]
    if (missed > 0) {
        printf "%d of %d goals missed\n", missed, n
        exit 1
    }
    printf "all %d goals met\n", n
}
