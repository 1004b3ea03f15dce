// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Checks a folder of downloads as a release publishes them: SHA256SUMS, the
// bill of materials against CycloneDX 1.5's published schema (from
// @cyclonedx/cyclonedx-library, as package-lock.json pins it, validated with
// ajv) and against what the links really took, and the one version in every
// file's name and in each download's own metadata. Each case prints ok or
// FAIL with why; the last line counts them.
//
// usage: node tests/release/downloads_test.mjs FOLDER VERSION [--windows-map MAP]
//            [--web-trace TRACE]        (CUBESWARM_NODE_MODULES names the npm folder)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';

const [folder, version, ...rest] = process.argv.slice(2);
const options = {};
for (let i = 0; i < rest.length; i += 2) options[rest[i].replace(/^--/, '')] = rest[i + 1];
const bomName = `cubeswarm-${version}.cdx.json`;

const run = (program, args, more = {}) => execFileSync(program, args, { maxBuffer: 1 << 28, ...more });
const text = (program, args, more) => run(program, args, { encoding: 'utf8', ...more });
const files = () => readdirSync(folder).sort();
const bom = () => JSON.parse(readFileSync(path.join(folder, bomName), 'utf8'));
const download = (name) => bom().components.find((component) => component.name === name);

// Every archive and object file a link map or trace names, but the
// program's own (under CMakeFiles/, and its libswarm_*.a and libweb_glut.a).
function linkedFrom(file) {
    const found = new Set();
    const map = readFileSync(file, 'utf8');
    // An archive's member starts a line as ARCHIVE(MEMBER); an object file
    // is a line of its own, or a map's LOAD line.
    for (const match of map.matchAll(/^(?:LOAD )?([^\s()]+\.o)$|^([^\s()]+\.a)\(/gm)) {
        const file = match[1] ?? match[2];
        if (!/^CMakeFiles\/|(^|\/)lib(swarm_[a-z]+|web_glut)\.a$/.test(file)) found.add(path.normalize(file));
    }
    return found;
}
function unlisted(name, linked) {
    const entry = download(name);
    if (!entry) return [`no component for ${name}`];
    const listed = new Set(entry.components.flatMap(
        (part) => (part.evidence?.occurrences ?? []).map((occurrence) => occurrence.location)));
    return [...linked].filter((file) => !listed.has(file))
        .map((file) => `${file}, linked into ${name}, is no part's in the bill of materials`);
}
const named = (pattern) => files().filter((file) => pattern.test(file));

const cases = {
    'Checksums.CoverEveryDownloadAndSha256sumAcceptsThem': () => {
        const lines = readFileSync(path.join(folder, 'SHA256SUMS'), 'utf8').split('\n').filter(Boolean);
        const listed = lines.map((line) => /^[0-9a-f]{64}  (\S+)$/.exec(line)?.[1] ?? `malformed: ${line}`);
        const wanted = files().filter((file) => file !== 'SHA256SUMS');
        const problems = [];
        if (JSON.stringify(listed) !== JSON.stringify(wanted)) {
            problems.push(`SHA256SUMS lists [${listed}], not each download once in name order: [${wanted}]`);
        }
        try {
            text('sha256sum', ['--check', '--strict', 'SHA256SUMS'], { cwd: folder, stdio: 'pipe' });
        } catch (error) {
            problems.push(`sha256sum --check: ${error.stdout}${error.stderr}`.trim());
        }
        return problems;
    },
    // The library's strict validator: the published schema of 1.5 and the
    // SPDX licence list it refers to, compiled with ajv and its formats.
    'BillOfMaterials.FollowsTheCycloneDx15Schema': async () => {
        const modules = process.env.CUBESWARM_NODE_MODULES;
        if (!modules) return ['CUBESWARM_NODE_MODULES names no folder with @cyclonedx/cyclonedx-library'];
        const { Spec, Validation } = createRequire(path.join(modules, 'index.js'))('@cyclonedx/cyclonedx-library');
        const document = readFileSync(path.join(folder, bomName), 'utf8');
        const errors = await new Validation.JsonStrictValidator(Spec.Version.v1dot5).validate(document);
        const problems = (errors ?? []).map((error) => `${error.instancePath} ${error.message}`);
        if (JSON.parse(document).specVersion !== '1.5') problems.push('specVersion is not 1.5');
        return problems;
    },
    'BillOfMaterials.ListsEachDownloadWithItsChecksum': () => {
        const document = bom();
        return files().filter((file) => file !== 'SHA256SUMS' && file !== bomName).flatMap((file) => {
            const entry = document.components.find((component) => component.name === file);
            const sum = text('sha256sum', [path.join(folder, file)]).slice(0, 64);
            const listed = entry?.hashes?.find((hash) => hash.alg === 'SHA-256')?.content;
            return listed === sum ? [] : [`${file}: SHA-256 ${sum}, the bill of materials says ${listed}`];
        });
    },
    'BillOfMaterials.GivesEachPartItsVersionSourceAndLicence': () =>
        bom().components.flatMap((entry) => entry.components.flatMap((part) => {
            const missing = [];
            if (!part.version) missing.push('a version');
            if (!part.purl?.startsWith('pkg:deb/debian/')) missing.push('its Debian origin (purl)');
            if (!part.licenses?.length) missing.push('a licence');
            return missing.length ? [`${part.name} in ${entry.name} lacks ${missing.join(', ')}`] : [];
        })),
    'BillOfMaterials.NamesEveryPartLinkedIntoTheExe': () => {
        const [zip] = named(/-windows-x86_64\.zip$/);
        if (!zip || !options['windows-map']) return ['no Windows zip, or no --windows-map'];
        return unlisted(zip, linkedFrom(options['windows-map']));
    },
    'BillOfMaterials.NamesEveryPartLinkedIntoThePage': () => {
        const [zip] = named(/-web\.zip$/);
        if (!zip || !options['web-trace']) return ['no web zip, or no --web-trace'];
        return unlisted(zip, new Set([...linkedFrom(options['web-trace']), '/usr/share/emscripten/src']));
    },
    'BillOfMaterials.NamesEachPackagesRunTimeDependencies': () => {
        const debs = named(/\.deb$/);
        if (!debs.length) return ['no Debian package'];
        return debs.flatMap((deb) => {
            // Of alternatives, one is enough.
            const depends = text('dpkg-deb', ['-f', path.join(folder, deb), 'Depends']).split(',')
                .map((group) => group.split('|').map((item) => item.replace(/\([^)]*\)|:any/g, '').trim()));
            const listed = new Set((download(deb)?.components ?? []).map((part) => part.name));
            return depends.filter((group) => !group.some((name) => listed.has(name)))
                .map((group) => `${deb} depends on ${group.join(' | ')}, which the bill of materials leaves out`);
        });
    },
    'Version.AgreesInEveryFileNameAndDownload': () => {
        const problems = [];
        const expect = (what, found) => {
            if (found !== version) problems.push(`${what} says ${found}, not ${version}`);
        };
        const scratch = mkdtempSync(path.join(tmpdir(), 'cubeswarm-release-check.'));
        try {
            const rest = files().filter((file) => ![
                `cubeswarm-${version}.tar.gz`, `cubeswarm-${version}-windows-x86_64.zip`,
                `cubeswarm-${version}-web.zip`, bomName, `cubeswarm-${version}-release-notes.txt`,
                'SHA256SUMS'].includes(file) && !new RegExp(`^cubeswarm_${version}-[^_]+_[a-z0-9]+\\.deb$`).test(file));
            for (const file of rest) problems.push(`${file} is named for no version ${version} download`);
            for (const tarball of named(/\.tar\.gz$/)) {
                const entries = text('tar', ['-tzf', path.join(folder, tarball)]).split('\n').filter(Boolean);
                const tops = [...new Set(entries.map((entry) => entry.split('/')[0]))];
                expect(`${tarball}'s top folder`, tops.length === 1 ? tops[0].replace(/^cubeswarm-/, '') : tops.join(' '));
                const cmake = text('tar', ['-xzOf', path.join(folder, tarball), `${tops[0]}/CMakeLists.txt`]);
                expect(`${tarball}'s project()`, /project\(cubeswarm VERSION ([^ ]+) /.exec(cmake)?.[1]);
            }
            for (const deb of named(/\.deb$/)) {
                const file = path.join(folder, deb);
                expect(`${deb}'s Version`, text('dpkg-deb', ['-f', file, 'Version']).trim().replace(/-[^-]*$/, ''));
                const unpacked = path.join(scratch, deb);
                run('dpkg-deb', ['-x', file, unpacked]);
                const metainfo = readdirSync(path.join(unpacked, 'usr/share/metainfo'));
                const xml = readFileSync(path.join(unpacked, 'usr/share/metainfo', metainfo[0]), 'utf8');
                expect(`${deb}'s AppStream release`, /<release version="([^"]+)"/.exec(xml)?.[1]);
            }
            for (const zip of named(/-windows-x86_64\.zip$/)) {
                const exe = path.join(scratch, 'cubeswarm.exe');
                writeFileSync(exe, run('unzip', ['-p', path.join(folder, zip), 'cubeswarm.exe']));
                const resources = text(process.env.CUBESWARM_WINDRES ?? 'x86_64-w64-mingw32-windres',
                    ['--input', exe, '--output-format=rc']);
                for (const field of ['FileVersion', 'ProductVersion']) {
                    expect(`the .exe's ${field}`, new RegExp(`VALUE "${field}", "([^"]*)"`).exec(resources)?.[1]);
                }
                expect('the .exe\'s FILEVERSION',
                    /FILEVERSION (\d+), (\d+), (\d+), 0/.exec(resources)?.slice(1).join('.'));
            }
            for (const zip of named(/-web\.zip$/)) {
                const page = text('unzip', ['-p', path.join(folder, zip), `cubeswarm-${version}-web/index.html`]);
                expect(`${zip}'s page`, /<meta name="version" content="([^"]*)">/.exec(page)?.[1]);
            }
            const subject = bom().metadata.component;
            expect('the bill of materials\' subject', subject.name === 'cubeswarm' ? subject.version : subject.name);
            for (const entry of bom().components) expect(`the bill of materials' ${entry.name}`, entry.version);
            for (const notes of named(/-release-notes\.txt$/)) {
                expect(notes, /^cubeswarm ([^\s,]+)/.exec(readFileSync(path.join(folder, notes), 'utf8'))?.[1]);
            }
        } finally {
            rmSync(scratch, { recursive: true, force: true });
        }
        return problems;
    },
};

let passed = 0;
let failed = 0;
for (const [name, check] of Object.entries(cases)) {
    let problems;
    try {
        problems = await check();
    } catch (error) {
        problems = [`${error.message}`];
    }
    if (problems.length) {
        failed += 1;
        console.log(`FAIL ${name}\n${problems.map((problem) => `  ${problem}`).join('\n')}`);
    } else {
        passed += 1;
        console.log(`ok   ${name}`);
    }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
