// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The page's side of the program, run before it starts (emcc --pre-js): it
// passes the browser's events and frames to the program's GLUT (glut.cpp,
// page.h), asks back a WebGL context the browser takes away, and shows how
// the program ended. It uses only the Module object's documented members,
// so that it works with any emscripten's runtime.
//
// Every call into the program goes through call(): a program that ends (exit
// or _Exit) calls Module.onExit and then unwinds to here with an exception,
// which belongs to the runtime and must not reach the console.
(function () {
    'use strict';

    const canvas = document.getElementById('canvas');
    const status = document.getElementById('status');
    let running = false; // from the end of main on, until the program ends
    let ended = false;

    function say(text) {
        if (status !== null) {
            status.textContent = text;
        }
    }

    // Events before main has run, and after the end, find no program.
    function call(name, ...values) {
        if (!running || ended) {
            return;
        }
        try {
            Module[name](...values);
        } catch (error) {
            if (!ended) {
                throw error;
            }
        }
    }

    Module.thisProgram = 'cubeswarm';
    // The program writes only its one failure line on standard error.
    Module.printErr = function (line) {
        console.error(line);
        say(line);
    };
    Module.onExit = function (code) {
        ended = true;
        document.body.dataset.exitStatus = String(code);
        // The canvas keeps its last frame, at the size the page's style gives
        // it, which follows the window from now on as the program did.
        canvas.removeAttribute('style');
        canvas.setAttribute('aria-label', 'cubeswarm has ended: ten green cubes on blue, standing still');
        if (code === 0) {
            say('cubeswarm has ended. Reload the page to start it again.');
        }
    };

    // A GPU reset, or the browser's GPU process restarting, takes the WebGL
    // context away. Preventing the event's default asks the browser to give
    // it back; while it is away no frame runs, so that the swarm waits where
    // it was. Given back, the program's GL is set up again and its frames go
    // on; not given back within restoreWaitMs, the frames run again, and the
    // program, finding its context lost, ends with its line.
    const restoreWaitMs = 5000;
    let context = null; // the program's WebGL context, once it has started
    let waiting = 0; // the timer that ends the wait, while the context is away
    let waited = false; // the wait has ended with the context still away
    canvas.addEventListener('webglcontextlost', function (event) {
        if (!ended) {
            event.preventDefault();
            say('cubeswarm: the browser took WebGL away; waiting for it to come back.');
            waiting = setTimeout(function () {
                waited = true;
            }, restoreWaitMs);
        }
    });
    canvas.addEventListener('webglcontextrestored', function () {
        clearTimeout(waiting);
        say('');
        call('_cubeswarmContextRestored');
    });

    // One frame of the program per frame the browser draws.
    function frame() {
        if (!context.isContextLost() || waited) {
            call('_cubeswarmFrame');
        }
        if (!ended) {
            requestAnimationFrame(frame);
        }
    }
    Module.postRun = [function () {
        running = !ended;
        if (running) {
            context = canvas.getContext('webgl');
            requestAnimationFrame(frame);
        }
    }];

    // A point of the page, as the fractions of the canvas's shown size that
    // the program's GLUT takes it in: the page may show the canvas at any size.
    function pointerAt(x, y) {
        const box = canvas.getBoundingClientRect();
        call('_cubeswarmPointerMoved', (x - box.left) / box.width, (y - box.top) / box.height);
    }
    // Moving with a button held is a drag, which the program does not follow.
    canvas.addEventListener('mousemove', function (event) {
        if (event.buttons === 0) {
            pointerAt(event.clientX, event.clientY);
        }
    });
    // Touch has no hover: a finger on the canvas steers as the pointer does,
    // and does not scroll or zoom the page.
    function touched(event) {
        event.preventDefault();
        const touch = event.changedTouches[0];
        pointerAt(touch.clientX, touch.clientY);
    }
    canvas.addEventListener('touchstart', touched, {passive: false});
    canvas.addEventListener('touchmove', touched, {passive: false});

    // The program's GLUT knows the browser's names for the keys (page.h).
    window.addEventListener('keydown', function (event) {
        call('ccall', 'cubeswarmKeyPressed', null, ['string'], [event.key]);
        // The arrows would scroll the page.
        if (event.key.startsWith('Arrow')) {
            event.preventDefault();
        }
    });
})();
