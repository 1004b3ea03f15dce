// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Writes the release's software bill of materials, CycloneDX 1.6 JSON: the
// release as its subject; each download as a component with its SHA-256;
// nested in a zip, each of its files with its own; nested in the .exe and the
// page, the third-party parts built into them, each with its Debian package
// (purl) and its upstream project (CPE where the NVD names one, and an
// upstream purl as its pedigree's ancestor). What is built in is what the
// links took: every archive member and object in the .exe's link map and the
// page's link trace is claimed by one of the parts below, or this fails
// naming it; each part's occurrences are the files it was taken from. A
// Debian package's run-time needs are a dependencies graph, read from its
// own Depends field: each entry with its version range, and an entry with
// alternatives as a component of its own that any one of them satisfies.
// The signatures, SHA256SUMS and each .buildinfo are records of the release,
// not downloads: a .deb names its .buildinfo. The same inputs give the same
// bytes: the time is the changelog's last entry's.
//
// usage: node scripts/bill-of-materials.mjs FOLDER VERSION TIME
//            [--windows-map MAP --freeglut-dsc DSC] [--web-trace TRACE]
// FOLDER holds the downloads (the bill is written there as
// cubeswarm-VERSION.cdx.json); TIME is seconds since 1970.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const gccLicence = 'GPL-3.0-or-later WITH GCC-exception-3.1';
const llvmLicence = 'Apache-2.0 WITH LLVM-exception';
const emscriptenRoot = '/usr/share/emscripten';
const mingwNotices = 'LicenseRef-mingw-w64-runtime-notices';

const gcc = (version) => ({ cpe: `cpe:2.3:a:gnu:gcc:${version}:*:*:*:*:*:*:*`,
    purl: `pkg:generic/gnu/gcc@${version}` });
const mingw = (version) => ({ purl: `pkg:github/mingw-w64/mingw-w64@v${version}` });
const llvm = (version) => ({ cpe: `cpe:2.3:a:llvm:llvm:${version}:*:*:*:*:*:*:*`,
    purl: `pkg:github/llvm/llvm-project@llvmorg-${version}` });

// The parts that may be linked into the .exe, first match winning: which
// linked files are each part's, its licence and its upstream identity.
const windowsParts = [
    { name: 'freeglut', files: /(^|\/)freeglut\/prefix\/lib\/libglut\.a$/, licence: 'X11',
        upstream: (version) => ({ cpe: `cpe:2.3:a:freeglut_project:freeglut:${version}:*:*:*:*:*:*:*`,
            purl: `pkg:github/freeglut/freeglut@v${version}` }),
        description: 'GLUT, from Debian\'s source package, built as a static library' },
    { name: 'libstdc++', files: /\/libstdc\+\+\.a$/, licence: gccLicence, upstream: gcc,
        description: 'GCC\'s C++ library, of the mingw-w64 cross compiler' },
    { name: 'libgcc', files: /\/(libgcc|libgcc_eh)\.a$|\/crt(begin|end)\.o$/, licence: gccLicence,
        upstream: gcc, description: 'GCC\'s low-level runtime, of the mingw-w64 cross compiler' },
    { name: 'libssp', files: /\/libssp\.a$/, licence: gccLicence, upstream: gcc,
        description: 'GCC\'s stack protector runtime, of the mingw-w64 cross compiler' },
    { name: 'winpthreads', files: /\/lib(win)?pthread\.a$/, licence: 'MIT AND BSD-3-Clause', upstream: mingw,
        description: 'mingw-w64\'s POSIX threads library' },
    { name: 'mingw-w64 runtime', files: /\/x86_64-w64-mingw32\/lib\/(crt2\.o|lib[a-z0-9_]+\.a)$/,
        licence: `ZPL-2.1 AND ${mingwNotices}`, upstream: mingw,
        description: 'mingw-w64\'s C runtime and its import libraries of Windows\' DLLs' },
];

// The parts that may be linked into the page, by the library in emscripten's
// sysroot they come in; emscripten's JavaScript runtime is in every page.
// Their versions are those of emscripten's copies.
const libraryFolder = `${emscriptenRoot}/cache/sysroot/lib/wasm32-emscripten/`;
const inFile = (file, pattern) => () => pattern.exec(readFileSync(`${emscriptenRoot}/${file}`, 'utf8'))[1];
const llvmRelease = inFile('system/lib/libcxx/readme.txt', /release ([0-9]+(?:\.[0-9]+)*)/);
const webParts = [
    { name: 'musl', files: /\/libc\.a$/, licence: 'MIT',
        version: inFile('system/lib/libc/musl/VERSION', /^(\S+)/),
        upstream: (version) => ({ cpe: `cpe:2.3:a:musl-libc:musl:${version}:*:*:*:*:*:*:*`,
            purl: `pkg:generic/musl@${version}?download_url=https://musl.libc.org/releases/musl-${version}.tar.gz` }),
        description: 'the C library, emscripten\'s copy of musl with its own additions' },
    { name: 'libc++', files: /\/libc\+\+(-[a-z]+)*\.a$/, licence: llvmLicence, version: llvmRelease,
        upstream: llvm, description: 'LLVM\'s C++ library, emscripten\'s copy' },
    { name: 'libc++abi', files: /\/libc\+\+abi(-[a-z]+)*\.a$/, licence: llvmLicence, version: llvmRelease,
        upstream: llvm, description: 'LLVM\'s C++ ABI library, emscripten\'s copy' },
    { name: 'compiler-rt', files: /\/libcompiler_rt(-[a-z]+)*\.a$/, licence: llvmLicence, version: llvmRelease,
        upstream: llvm, description: 'LLVM\'s compiler runtime, emscripten\'s copy' },
    { name: 'dlmalloc', files: /\/libdlmalloc(-[a-z]+)*\.a$/, licence: 'CC0-1.0',
        version: inFile('system/lib/dlmalloc.c', /Version ([0-9.]+) /),
        upstream: (version) => ({ purl: `pkg:generic/dlmalloc@${version}?download_url=https://gee.cs.oswego.edu/pub/misc/malloc.c` }),
        description: 'the memory allocator, emscripten\'s copy of Doug Lea\'s dlmalloc' },
    { name: 'emscripten runtime', files: /\/lib[A-Za-z0-9_+-]+\.a$|^\/usr\/share\/emscripten\/src$/,
        licence: 'MIT OR NCSA',
        upstream: (version) => ({ purl: `pkg:github/emscripten-core/emscripten@${version}` }),
        description: 'emscripten\'s JavaScript runtime and its own C libraries (its allocator emmalloc, stubs)' },
];
const emscriptenJavaScript = `${emscriptenRoot}/src`;

function fail(message) {
    console.error(`bill-of-materials: ${message}`);
    process.exit(1);
}

const sha256 = (bytes) => [{ alg: 'SHA-256', content: createHash('sha256').update(bytes).digest('hex') }];

// The Debian package a file came in: its name, version and source package.
function debianPackageOf(file) {
    const owner = execFileSync('dpkg', ['-S', file], { encoding: 'utf8' }).split(':')[0];
    return debianPackage(owner);
}
function debianPackage(name) {
    const [version, source, sourceVersion, architecture] = execFileSync('dpkg-query',
        ['-W', '-f', '${Version}\t${source:Package}\t${source:Version}\t${Architecture}', name],
        { encoding: 'utf8' }).split('\t');
    return { name, version, source, sourceVersion, architecture };
}
const upstreamVersion = (debian) => debian.replace(/^[0-9]+:/, '').replace(/[~+-].*$/, '');

// The Debian release of the machine that made the zips.
const hostDistro = () => `debian-${/^VERSION_ID="?([0-9]+)/m.exec(readFileSync('/etc/os-release', 'utf8'))[1]}`;

function purl(name, version, qualifiers) {
    const at = version ? `@${encodeURIComponent(version)}` : '';
    return `pkg:deb/debian/${encodeURIComponent(name)}${at}?` +
        Object.entries(qualifiers).map(([key, value]) => `${key}=${value}`).join('&');
}

// A licence expression, or, where it names a LicenseRef, its terms one by
// one with each LicenseRef's text (CycloneDX attaches a text to a licence,
// not to an expression).
function licences(expression, texts) {
    if (!/LicenseRef-/.test(expression)) return [{ expression }];
    return expression.split(' AND ').map((term) => (term.startsWith('LicenseRef-')
        ? { license: { name: term, text: { contentType: 'text/plain', content: texts[term] } } }
        : { license: { id: term } }));
}

// The files a link took that are not the program's own.
export function linkedFiles(text, kind) {
    const files = new Set();
    const add = (file) => {
        if (!/^(CMakeFiles\/|lib(swarm_[a-z]+|web_glut)\.a$)/.test(file)) files.add(path.normalize(file));
    };
    if (kind === 'map') {
        // GNU ld's map: each archive member linked, "ARCHIVE(MEMBER)" at the start
        // of a line, and each object file loaded.
        for (const line of text.split('\n')) {
            const member = /^(\S+\.a)\(/.exec(line);
            if (member) add(member[1]);
            const object = /^LOAD (\S+\.o)$/.exec(line);
            if (object) add(object[1]);
        }
    } else {
        // wasm-ld's --trace: one object, or "ARCHIVE(MEMBER)", a line.
        for (const line of text.split('\n').filter(Boolean)) add(/^([^(]+)/.exec(line)[1]);
    }
    return [...files].sort();
}

function partsOf(files, parts, inside, describe, texts) {
    const claimed = new Map();
    for (const file of files) {
        const part = parts.find((candidate) => candidate.files.test(file));
        if (!part) fail(`no part of the bill of materials claims ${file}, which the link took`);
        if (!claimed.has(part)) claimed.set(part, []);
        claimed.get(part).push(file);
    }
    return parts.filter((part) => claimed.has(part)).map((part) => {
        const { version, ...debian } = describe(part, claimed.get(part));
        const upstream = part.upstream(version);
        return {
            type: 'library', 'bom-ref': `${part.name}@${inside}`, supplier: { name: 'Debian' },
            name: part.name, version, description: part.description,
            licenses: licences(part.licence, texts),
            ...(upstream.cpe ? { cpe: upstream.cpe } : {}),
            ...debian,
            pedigree: { ancestors: [{ type: 'library', name: part.name, version, purl: upstream.purl }] },
            evidence: { occurrences: claimed.get(part).map((location) => ({ location })) },
        };
    });
}

function windowsComponents(inside, map, dsc, texts) {
    const describe = (part, files) => {
        if (part.name === 'freeglut') {
            const field = (name) => new RegExp(`^${name}: (.*)$`, 'm').exec(readFileSync(dsc, 'utf8'))[1];
            const [source, version] = [field('Source'), field('Version')];
            return { version: upstreamVersion(version),
                purl: purl(source, version, { arch: 'source', distro: hostDistro() }) };
        }
        const owner = debianPackageOf(files[0]);
        return { version: upstreamVersion(owner.version),
            purl: purl(owner.name, owner.version, { arch: owner.architecture, distro: hostDistro() }),
            externalReferences: [{ type: 'distribution',
                url: purl(owner.source, owner.sourceVersion, { arch: 'source', distro: hostDistro() }),
                comment: 'the Debian source package' }] };
    };
    return partsOf(linkedFiles(readFileSync(map, 'utf8'), 'map'), windowsParts, inside, describe, texts);
}

function webComponents(inside, trace) {
    const files = [...linkedFiles(readFileSync(trace, 'utf8'), 'trace'), emscriptenJavaScript];
    for (const file of files) {
        if (file !== emscriptenJavaScript && !file.startsWith(libraryFolder)) {
            fail(`the page's link took ${file}, from outside emscripten's libraries`);
        }
    }
    const emscripten = debianPackage('emscripten');
    const describe = (part) => ({
        version: part.version ? part.version() : upstreamVersion(emscripten.version),
        purl: purl(emscripten.name, emscripten.version, { arch: emscripten.architecture, distro: hostDistro() }),
    });
    return partsOf(files, webParts, inside, describe, {});
}

// A zip's files, each with its SHA-256; the .exe and the page with what
// their links took.
function zipComponents(folder, zip, inner) {
    const file = path.join(folder, zip);
    const entries = execFileSync('unzip', ['-Z1', file], { encoding: 'utf8' }).split('\n')
        .filter((entry) => entry && !entry.endsWith('/'));
    const bytes = (entry) => execFileSync('unzip', ['-p', file, entry], { maxBuffer: 1 << 28 });
    return entries.map((entry) => {
        const ref = `${zip}/${entry}`;
        const parts = inner(entry, ref, bytes);
        return { type: 'file', 'bom-ref': ref, name: entry, hashes: sha256(bytes(entry)),
            ...(parts.length ? { components: parts } : {}) };
    });
}

// A Debian package's Depends field as entries, each a list of alternatives
// with its relation: [[{ name, range }]], range in vers syntax or absent.
export function dependsEntries(field) {
    const operators = { '>=': '>=', '<=': '<=', '=': '=', '>>': '>', '<<': '<' };
    return field.split(',').map((entry) => entry.trim()).filter(Boolean).map((entry) =>
        entry.split('|').map((alternative) => {
            const parsed = /^([a-z0-9][a-z0-9+.-]*)(?::any)?\s*(?:\(\s*(>=|<=|>>|<<|=)\s*([^)\s]+)\s*\))?$/
                .exec(alternative.trim());
            if (!parsed) fail(`cannot read the dependency "${alternative.trim()}"`);
            return { name: parsed[1], ...(parsed[2] ? { range: `vers:deb/${operators[parsed[2]]}${parsed[3]}` } : {}) };
        }));
}

// What a .deb needs at run time: components outside the release, and the
// graph's entries.
function packageDependencies(folder, deb, architecture, buildinfo) {
    const field = (name) => execFileSync('dpkg-deb', ['-f', path.join(folder, deb), name], { encoding: 'utf8' }).trim();
    const baseFiles = /^ base-files \(= ([0-9]+)\./m.exec(readFileSync(path.join(folder, buildinfo), 'utf8'));
    if (!baseFiles) fail(`${buildinfo} names no base-files, whose version is the Debian release it was built on`);
    const qualifiers = { arch: architecture, distro: `debian-${baseFiles[1]}` };
    const components = [];
    const graph = [];
    const component = (alternative) => {
        const ref = `${alternative.name}@${deb}`;
        components.push({ type: 'library', 'bom-ref': ref, name: alternative.name, scope: 'required',
            supplier: { name: 'Debian' }, purl: purl(alternative.name, '', qualifiers),
            description: `needed at run time by ${deb}, at the versions its range allows`,
            ...(alternative.range ? { properties: [{ name: 'cubeswarm:deb:versionRange', value: alternative.range }] } : {}) });
        return ref;
    };
    const entries = dependsEntries(field('Depends'));
    const needs = entries.map((alternatives) => {
        if (alternatives.length === 1) return component(alternatives[0]);
        const name = alternatives.map((alternative) => alternative.name).join(' | ');
        const ref = `${name}@${deb}`;
        components.push({ type: 'library', 'bom-ref': ref, name, scope: 'required',
            description: `needed at run time by ${deb}: any one of the packages it depends on`,
            properties: [{ name: 'cubeswarm:deb:alternatives', value: 'any one' }] });
        graph.push({ ref, dependsOn: alternatives.map(component) });
        return ref;
    });
    graph.unshift({ ref: deb, dependsOn: needs });
    return { components, graph };
}

const described = [
    [/\.orig\.tar\.gz$/, () => 'the upstream tarball of the Debian source package: the same bytes as the source tarball'],
    [/\.tar\.gz$/, () => 'the source: the committed tree but debian/'],
    [/\.debian\.tar\.xz$/, () => 'the Debian source package\'s debian/ folder'],
    [/\.dsc$/, () => 'the Debian source package\'s description'],
    [/_([a-z0-9]+)\.deb$/, (match) => `Debian 12 and 13 on ${match[1]}`],
    [/-windows-x86_64\.zip$/, () => '64-bit Windows'],
    [/-web\.zip$/, () => 'a web browser with WebGL'],
    [/-release-notes\.txt$/, () => 'the release notes'],
];

// Who makes cubeswarm: the names CMakeLists.txt and cmake/Install.cmake hold.
function project() {
    const set = (file, name) => new RegExp(`^set\\(${name} "?([^")]+)"?\\)$`, 'm').exec(readFileSync(file, 'utf8'))[1];
    const developers = { name: set('cmake/Install.cmake', 'CUBESWARM_DEVELOPER'),
        email: set('CMakeLists.txt', 'CUBESWARM_MAINTAINER_ADDRESS') };
    return { developers, homepage: set('CMakeLists.txt', 'CUBESWARM_HOMEPAGE') };
}

function main(argv) {
    const [folder, version, time, ...rest] = argv;
    if (!time) fail('usage: node scripts/bill-of-materials.mjs FOLDER VERSION TIME [OPTION...]');
    const options = {};
    for (let i = 0; i < rest.length; i += 2) options[rest[i].replace(/^--/, '')] = rest[i + 1];
    const name = `cubeswarm-${version}.cdx.json`;
    const records = (file) => file === name || file === 'SHA256SUMS' || /\.(asc|buildinfo)$/.test(file);
    const all = readdirSync(folder).sort();
    const external = [];
    const dependencies = [];
    const components = all.filter((file) => !records(file)).map((download) => {
        const kind = described.map(([pattern, text]) => [pattern.exec(download), text]).find(([match]) => match);
        if (!kind) fail(`${download} is no download the bill of materials knows`);
        const bytes = readFileSync(path.join(folder, download));
        const entry = { type: 'file', 'bom-ref': download, name: download, version,
            description: kind[1](kind[0]), hashes: sha256(bytes) };
        if (download.endsWith('.deb')) {
            const architecture = kind[0][1];
            const buildinfo = download.replace(/\.deb$/, '.buildinfo');
            if (!all.includes(buildinfo)) fail(`no ${buildinfo} beside ${download}`);
            const needs = packageDependencies(folder, download, architecture, buildinfo);
            external.push(...needs.components);
            dependencies.push(...needs.graph);
            entry.externalReferences = [{ type: 'build-meta', url: buildinfo,
                comment: 'the Debian packages it was built with (.buildinfo)' }];
        } else if (download.endsWith('-windows-x86_64.zip')) {
            entry.components = zipComponents(folder, download, (inner, ref, bytes) => {
                if (inner !== 'cubeswarm.exe') return [];
                const texts = { [mingwNotices]: bytes('notices/mingw-w64.txt').toString('utf8') };
                return windowsComponents(ref, options['windows-map'], options['freeglut-dsc'], texts);
            });
        } else if (download.endsWith('-web.zip')) {
            entry.components = zipComponents(folder, download, (inner, ref) =>
                (inner.endsWith('/index.html') ? webComponents(ref, options['web-trace']) : []));
        }
        return entry;
    });
    const digest = createHash('sha256').update(JSON.stringify([components, external, dependencies])).digest('hex');
    const uuid = `${digest.slice(0, 8)}-${digest.slice(8, 12)}-5${digest.slice(13, 16)}-` +
        `${(8 + (parseInt(digest[16], 16) & 3)).toString(16)}${digest.slice(17, 20)}-${digest.slice(20, 32)}`;
    const { developers, homepage } = project();
    const supplier = { name: developers.name, url: [homepage], contact: [developers] };
    const bom = {
        bomFormat: 'CycloneDX', specVersion: '1.6', serialNumber: `urn:uuid:${uuid}`, version: 1,
        metadata: {
            timestamp: new Date(Number(time) * 1000).toISOString().replace(/\.000Z$/, 'Z'),
            tools: { components: [{ type: 'application', group: 'cubeswarm', name: 'bill-of-materials.mjs',
                version, supplier, description: 'cubeswarm\'s scripts/bill-of-materials.mjs, of the release\'s commit' }] },
            authors: [developers],
            supplier,
            component: { type: 'application', 'bom-ref': 'cubeswarm', name: 'cubeswarm', version, supplier,
                licenses: [{ license: { id: 'MIT' } }],
                description: 'Ten lit green cubes weave about a point that follows the mouse pointer' },
        },
        components: [...components, ...external],
        dependencies,
    };
    writeFileSync(path.join(folder, name), `${JSON.stringify(bom, null, 2)}\n`);
}

if (import.meta.url === `file://${process.argv[1]}`) main(process.argv.slice(2));
