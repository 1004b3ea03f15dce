// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Writes the release's software bill of materials, CycloneDX 1.5 JSON: the
// release as its subject, each download as a component of its own with its
// SHA-256, and in each the third-party parts built into it or, for a Debian
// package, those it depends on at run time. What is built in is what the
// links took: every archive member and object in the .exe's link map and the
// page's link trace is claimed by one of the parts below, or this fails
// naming it; each part's occurrences are the files it was taken from. Each
// part's version and origin is its Debian package's, asked of dpkg. The same
// inputs give the same bytes: the time is the changelog's last entry's.
//
// usage: node scripts/bill-of-materials.mjs FOLDER VERSION TIME
//            [--windows-map MAP --freeglut-dsc DSC] [--web-trace TRACE]
//            [--depends DEB=DEPENDENCIES]...
// FOLDER holds the downloads (the bill is written there as
// cubeswarm-VERSION.cdx.json); TIME is seconds since 1970; DEPENDENCIES is
// the file scripts/lib/package-dependencies.sh writes for DEB.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const gccLicence = 'GPL-3.0-or-later WITH GCC-exception-3.1';
const llvmLicence = 'Apache-2.0 WITH LLVM-exception';
const emscriptenRoot = '/usr/share/emscripten';

// The parts that may be linked into the .exe, first match winning: which
// linked files are each part's, and its licence.
const windowsParts = [
    { name: 'freeglut', files: /(^|\/)freeglut\/prefix\/lib\/libglut\.a$/, licence: 'X11',
        description: 'GLUT, from Debian\'s source package, built as a static library' },
    { name: 'libstdc++', files: /\/libstdc\+\+\.a$/, licence: gccLicence,
        description: 'GCC\'s C++ library, of the mingw-w64 cross compiler' },
    { name: 'libgcc', files: /\/(libgcc|libgcc_eh)\.a$|\/crt(begin|end)\.o$/, licence: gccLicence,
        description: 'GCC\'s low-level runtime, of the mingw-w64 cross compiler' },
    { name: 'libssp', files: /\/libssp\.a$/, licence: gccLicence,
        description: 'GCC\'s stack protector runtime, of the mingw-w64 cross compiler' },
    { name: 'winpthreads', files: /\/lib(win)?pthread\.a$/, licence: 'MIT AND BSD-3-Clause',
        description: 'mingw-w64\'s POSIX threads library' },
    { name: 'mingw-w64 runtime', files: /\/x86_64-w64-mingw32\/lib\/(crt2\.o|lib[a-z0-9_]+\.a)$/,
        licence: 'ZPL-2.1 AND LicenseRef-mingw-w64-runtime-notices',
        description: 'mingw-w64\'s C runtime and its import libraries of Windows\' DLLs' },
];

// The parts that may be linked into the page, by the library in emscripten's
// sysroot they come in; emscripten's JavaScript runtime is in every page.
const libraryFolder = `${emscriptenRoot}/cache/sysroot/lib/wasm32-emscripten/`;
const llvmRelease = () =>
    /release ([0-9]+(?:\.[0-9]+)*)/.exec(readFileSync(`${emscriptenRoot}/system/lib/libcxx/readme.txt`, 'utf8'))[1];
const webParts = [
    { name: 'musl', files: /\/libc\.a$/, licence: 'MIT',
        upstream: () => readFileSync(`${emscriptenRoot}/system/lib/libc/musl/VERSION`, 'utf8').trim(),
        description: 'the C library, emscripten\'s copy of musl with its own additions' },
    { name: 'libc++', files: /\/libc\+\+(-[a-z]+)*\.a$/, licence: llvmLicence, upstream: llvmRelease,
        description: 'LLVM\'s C++ library, emscripten\'s copy' },
    { name: 'libc++abi', files: /\/libc\+\+abi(-[a-z]+)*\.a$/, licence: llvmLicence, upstream: llvmRelease,
        description: 'LLVM\'s C++ ABI library, emscripten\'s copy' },
    { name: 'compiler-rt', files: /\/libcompiler_rt(-[a-z]+)*\.a$/, licence: llvmLicence,
        upstream: llvmRelease, description: 'LLVM\'s compiler runtime, emscripten\'s copy' },
    { name: 'dlmalloc', files: /\/libdlmalloc(-[a-z]+)*\.a$/, licence: 'CC0-1.0',
        description: 'the memory allocator, emscripten\'s copy of dlmalloc' },
    { name: 'emscripten runtime', files: /\/lib[A-Za-z0-9_+-]+\.a$|^\/usr\/share\/emscripten\/src$/,
        licence: 'MIT OR NCSA',
        description: 'emscripten\'s JavaScript runtime and its own C libraries (its allocator emmalloc, stubs)' },
];
const emscriptenJavaScript = `${emscriptenRoot}/src`;

function fail(message) {
    console.error(`bill-of-materials: ${message}`);
    process.exit(1);
}

function sha256(file) {
    return createHash('sha256').update(readFileSync(file)).digest('hex');
}

// The Debian package a file came in: its name, version and source package.
function debianPackageOf(file) {
    const owner = execFileSync('dpkg', ['-S', file], { encoding: 'utf8' }).split(':')[0];
    return debianPackage(owner);
}
function debianPackage(name) {
    const [version, source, sourceVersion] = execFileSync('dpkg-query',
        ['-W', '-f', '${Version}\t${source:Package}\t${source:Version}', name], { encoding: 'utf8' })
        .split('\t');
    return { name, version, source, sourceVersion };
}

function purl(name, version, architecture) {
    return `pkg:deb/debian/${encodeURIComponent(name)}@${encodeURIComponent(version)}` +
        `?arch=${architecture}`;
}

function licences(expression) {
    return [{ expression }];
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

function partsOf(files, parts, describe) {
    const claimed = new Map();
    for (const file of files) {
        const part = parts.find((candidate) => candidate.files.test(file));
        if (!part) fail(`no part of the bill of materials claims ${file}, which the link took`);
        if (!claimed.has(part)) claimed.set(part, []);
        claimed.get(part).push(file);
    }
    return parts.filter((part) => claimed.has(part)).map((part) => ({
        type: 'library',
        'bom-ref': `${part.name}@${describe.download}`,
        ...describe(part, claimed.get(part)),
        description: part.description,
        licenses: licences(part.licence),
        evidence: { occurrences: claimed.get(part).map((location) => ({ location })) },
    }));
}

function windowsComponents(download, map, dsc) {
    const describe = (part, files) => {
        if (part.name === 'freeglut') {
            const field = (name) => new RegExp(`^${name}: (.*)$`, 'm').exec(readFileSync(dsc, 'utf8'))[1];
            const [source, version] = [field('Source'), field('Version')];
            return { name: part.name, version: version.replace(/-[^-]*$/, ''),
                supplier: { name: 'Debian' }, purl: purl(source, version, 'source') };
        }
        const owner = debianPackageOf(files[0]);
        return { name: part.name, version: owner.version.replace(/-.*$/, ''),
            supplier: { name: 'Debian' }, purl: purl(owner.name, owner.version, 'amd64'),
            externalReferences: [{ type: 'distribution', url: purl(owner.source, owner.sourceVersion, 'source'),
                comment: 'the Debian source package' }] };
    };
    describe.download = download;
    return partsOf(linkedFiles(readFileSync(map, 'utf8'), 'map'), windowsParts, describe);
}

function webComponents(download, trace) {
    const files = [...linkedFiles(readFileSync(trace, 'utf8'), 'trace'), emscriptenJavaScript];
    for (const file of files) {
        if (file !== emscriptenJavaScript && !file.startsWith(libraryFolder)) {
            fail(`the page's link took ${file}, from outside emscripten's libraries`);
        }
    }
    const emscripten = debianPackage('emscripten');
    const describe = (part) => ({
        name: part.name,
        version: part.upstream ? part.upstream() : emscripten.version.replace(/[~-].*$/, ''),
        supplier: { name: 'Debian' },
        purl: purl(emscripten.name, emscripten.version, 'all'),
    });
    describe.download = download;
    return partsOf(files, webParts, describe);
}

// A Debian package's run-time dependencies, as the root it was built in has
// them installed: one line each, name, version, source package, its version
// and the licence its copyright file gives all its files.
function packageComponents(download, dependencies) {
    const architecture = /_([a-z0-9]+)\.deb$/.exec(download)[1];
    return readFileSync(dependencies, 'utf8').split('\n').filter(Boolean).map((line) => {
        const [name, version, source, sourceVersion, licence] = line.split('\t');
        return {
            type: 'library', 'bom-ref': `${name}@${download}`, scope: 'required', name,
            version, supplier: { name: 'Debian' }, description: 'a run-time dependency (Depends)',
            licenses: [{ license: { name: licence } }],
            purl: purl(name, version, architecture),
            externalReferences: [{ type: 'distribution', url: purl(source, sourceVersion, 'source'),
                comment: 'the Debian source package' }],
        };
    });
}

// What each download is for; $1 in a description is its pattern's first group.
const systems = [
    [/\.tar\.gz$/, 'the source: the committed tree but debian/'],
    [/_([a-z0-9]+)\.deb$/, 'Debian 12 and 13 on $1'],
    [/-windows-x86_64\.zip$/, '64-bit Windows'],
    [/-web\.zip$/, 'a web browser with WebGL'],
    [/-release-notes\.txt$/, 'the release notes'],
];

function main(argv) {
    const [folder, version, time, ...rest] = argv;
    if (!time) fail('usage: node scripts/bill-of-materials.mjs FOLDER VERSION TIME [OPTION...]');
    const options = { depends: new Map() };
    for (let i = 0; i < rest.length; i += 2) {
        const [option, value] = [rest[i], rest[i + 1]];
        if (option === '--depends') {
            const [deb, file] = value.split('=');
            options.depends.set(deb, file);
        } else options[option.replace(/^--/, '')] = value;
    }
    const name = `cubeswarm-${version}.cdx.json`;
    const downloads = readdirSync(folder).filter((file) => file !== name && file !== 'SHA256SUMS').sort();
    const components = downloads.map((download) => {
        const system = systems.find(([pattern]) => pattern.test(download));
        if (!system) fail(`${download} is no download the bill of materials knows`);
        let parts = [];
        if (download.endsWith('.deb')) {
            const dependencies = options.depends.get(download);
            if (!dependencies) fail(`no run-time dependencies given for ${download}`);
            parts = packageComponents(download, dependencies);
        } else if (download.endsWith('-windows-x86_64.zip')) {
            parts = windowsComponents(download, options['windows-map'], options['freeglut-dsc']);
        } else if (download.endsWith('-web.zip')) {
            parts = webComponents(download, options['web-trace']);
        }
        return {
            type: 'file', 'bom-ref': download, name: download, version,
            description: download.replace(new RegExp(`^.*${system[0].source}`), system[1]),
            hashes: [{ alg: 'SHA-256', content: sha256(path.join(folder, download)) }],
            components: parts,
        };
    });
    const digest = createHash('sha256').update(JSON.stringify(components)).digest('hex');
    const uuid = `${digest.slice(0, 8)}-${digest.slice(8, 12)}-5${digest.slice(13, 16)}-` +
        `${(8 + (parseInt(digest[16], 16) & 3)).toString(16)}${digest.slice(17, 20)}-${digest.slice(20, 32)}`;
    const bom = {
        bomFormat: 'CycloneDX', specVersion: '1.5', serialNumber: `urn:uuid:${uuid}`, version: 1,
        metadata: {
            timestamp: new Date(Number(time) * 1000).toISOString().replace(/\.000Z$/, 'Z'),
            component: { type: 'application', 'bom-ref': 'cubeswarm', name: 'cubeswarm', version,
                licenses: [{ license: { id: 'MIT' } }],
                description: 'Ten lit green cubes weave about a point that follows the mouse pointer' },
        },
        components,
    };
    writeFileSync(path.join(folder, name), `${JSON.stringify(bom, null, 2)}\n`);
}

if (import.meta.url === `file://${process.argv[1]}`) main(process.argv.slice(2));
