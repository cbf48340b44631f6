#!/usr/bin/env python3
# Counts what ties the features together: the pairs of features that include each other (any
# file; the registries of check_tiers.sh left out) and the largest include cycle.
# Usage: python3 scripts/feature_cycles.py [repository root]
import os, re, sys, collections
root = sys.argv[1] if len(sys.argv) > 1 else '.'
app = os.path.join(root, 'app')
files = set()
for d, _, fs in os.walk(app):
    for f in fs:
        if f.endswith(('.h', '.hpp', '.cpp', '.inc')):
            files.add(os.path.relpath(os.path.join(d, f), app))
inc = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
registry = set(re.findall(r'registry\["([^"]+)"\]', open(os.path.join(root, 'scripts/check_tiers.sh')).read()))
def feat(p):
    parts = p.split('/')
    return parts[1] if parts[0] == 'features' and len(parts) > 2 else None
edges = collections.defaultdict(int)
for f in sorted(files):
    a = feat(f)
    if a is None or f in registry: continue
    for line in open(os.path.join(app, f), errors='replace'):
        m = inc.match(line)
        if not m: continue
        t = m.group(1)
        loc = os.path.normpath(os.path.join(os.path.dirname(f), t))
        there = loc if loc in files else (t if t in files else None)
        b = feat(there) if there else None
        if b and b != a: edges[(a, b)] += 1
pairs = sorted({tuple(sorted(k)) for k in edges if (k[1], k[0]) in edges})
g = collections.defaultdict(set)
for a, b in edges: g[a].add(b)
idx, low, st, on, sccs, c = {}, {}, [], set(), [], [0]
def sc(v):
    idx[v] = low[v] = c[0]; c[0] += 1; st.append(v); on.add(v)
    for w in g[v]:
        if w not in idx: sc(w); low[v] = min(low[v], low[w])
        elif w in on: low[v] = min(low[v], idx[w])
    if low[v] == idx[v]:
        s = []
        while True:
            w = st.pop(); on.discard(w); s.append(w)
            if w == v: break
        sccs.append(sorted(s))
for v in sorted(set(x for e in edges for x in e)):
    if v not in idx: sc(v)
print('two-way pairs:', len(pairs))
for a, b in pairs: print(f'  {a} <-> {b}: {edges[(a, b)]} / {edges[(b, a)]}')
big = max(sccs, key=len)
print('largest cycle:', len(big), ' '.join(big))
