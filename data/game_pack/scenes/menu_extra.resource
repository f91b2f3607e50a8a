<resources>
	<resource name="menu_extra" type="resource_scene">
		<object name="menu_back">
			<geometry name="backdrop" model="controls.panel" color="0.12 0.16 0.24 1" local="1024 0 0 0 768 0 0 0 1 0 0 0"/>
			<button_text name="tab_screensavers" marker="screensavers" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="1 0.85 0.4 1" alignment="cc" text="Screensavers" local="1 0 0 0 1 0 0 0 1 30 620 0"/>
			<button_text name="tab_wallpapers" marker="wallpapers" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="1 0.85 0.4 1" alignment="cc" text="Wallpapers" local="1 0 0 0 1 0 0 0 1 30 565 0"/>
			<button_text name="tab_concept_art" marker="concept_art" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="1 0.85 0.4 1" alignment="cc" text="Concept art" local="1 0 0 0 1 0 0 0 1 30 510 0"/>
			<button_text name="tab_game_music" marker="game_music" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="1 0.85 0.4 1" alignment="cc" text="Music" local="1 0 0 0 1 0 0 0 1 30 455 0"/>
			<button_text name="tab_extra_game" marker="extra_game" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="1 0.85 0.4 1" alignment="cc" text="Bonus chapter" local="1 0 0 0 1 0 0 0 1 30 400 0"/>
			<button_text name="tab_bonus" marker="bonus" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="1 0.85 0.4 1" alignment="cc" text="Bonus games" local="1 0 0 0 1 0 0 0 1 30 345 0"/>
			<button_text name="to_menu" marker="back_to_menu" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" alignment="cc" text="Back" local="1 0 0 0 1 0 0 0 1 30 60 0"/>
			<object name="screensavers">
				<text name="title" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Screensavers" local="1 0 0 0 1 0 0 0 1 640 660 0"/>
				<button name="button" model="controls.button" color="0.3 0.35 0.45 1" local="400 0 0 0 110 0 0 0 1 640 450 0"/>
				<clip_rect name="frame" model="controls.plain" local="400 0 0 0 110 0 0 0 1 640 450 0">
					<object name="unscaled" local="0.0025 0 0 0 0.0090909 0 0 0 1 -1.6 -4.0909091 0">
						<object name="strip" motion="demo.carousel" local="1 0 0 0 1 0 0 0 1 640 450 0">
							<geometry name="picture_0" model="demo.pic_sea" local="112 0 0 0 84 0 0 0 1 0 0 0"/>
							<geometry name="picture_1" model="demo.pic_sand" local="112 0 0 0 84 0 0 0 1 128 0 0"/>
							<geometry name="picture_2" model="demo.pic_cat_0" local="112 0 0 0 84 0 0 0 1 256 0 0"/>
						</object>
					</object>
				</clip_rect>
				<button name="left" model="controls.button" local="60 0 0 0 40 0 0 0 1 400 320 0"/>
				<button name="right" model="controls.button" local="60 0 0 0 40 0 0 0 1 880 320 0"/>
				<geometry name="left_arrow" model="demo.mg_arrow" local="0 28 0 -28 0 0 0 0 1 400 320 -1"/>
				<geometry name="right_arrow" model="demo.mg_arrow" local="0 -28 0 28 0 0 0 0 1 880 320 -1"/>
				<button_text name="install" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" alignment="cc" text="Install" local="1 0 0 0 1 0 0 0 1 520 200 0"/>
			</object>
			<object name="wallpapers">
				<text name="title" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Wallpapers" local="1 0 0 0 1 0 0 0 1 640 660 0"/>
				<button name="button" model="controls.button" color="0.3 0.35 0.45 1" local="400 0 0 0 110 0 0 0 1 640 450 0"/>
				<clip_rect name="frame" model="controls.plain" local="400 0 0 0 110 0 0 0 1 640 450 0">
					<object name="unscaled" local="0.0025 0 0 0 0.0090909 0 0 0 1 -1.6 -4.0909091 0">
						<object name="strip" motion="demo.carousel" local="1 0 0 0 1 0 0 0 1 640 450 0">
							<geometry name="picture_0" model="demo.pic_sea" local="112 0 0 0 84 0 0 0 1 0 0 0"/>
							<geometry name="picture_1" model="demo.pic_sand" local="112 0 0 0 84 0 0 0 1 128 0 0"/>
							<geometry name="picture_2" model="demo.pic_cat_0" local="112 0 0 0 84 0 0 0 1 256 0 0"/>
							<geometry name="picture_3" model="demo.pic_cat_1" local="112 0 0 0 84 0 0 0 1 384 0 0"/>
							<geometry name="picture_4" model="demo.pic_keeper" local="112 0 0 0 84 0 0 0 1 512 0 0"/>
							<geometry name="picture_5" model="demo.pic_page_chest" local="112 0 0 0 84 0 0 0 1 640 0 0"/>
							<geometry name="picture_6" model="demo.pic_page_lamp" local="112 0 0 0 84 0 0 0 1 768 0 0"/>
							<geometry name="picture_7" model="demo.pic_comic_end" local="112 0 0 0 84 0 0 0 1 896 0 0"/>
						</object>
					</object>
				</clip_rect>
				<button name="left" model="controls.button" local="60 0 0 0 40 0 0 0 1 400 320 0"/>
				<button name="right" model="controls.button" local="60 0 0 0 40 0 0 0 1 880 320 0"/>
				<geometry name="left_arrow" model="demo.mg_arrow" local="0 28 0 -28 0 0 0 0 1 400 320 -1"/>
				<geometry name="right_arrow" model="demo.mg_arrow" local="0 -28 0 28 0 0 0 0 1 880 320 -1"/>
				<button_text name="install" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" alignment="cc" text="Install" local="1 0 0 0 1 0 0 0 1 520 200 0"/>
			</object>
			<object name="concept_art">
				<text name="title" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Concept art" local="1 0 0 0 1 0 0 0 1 640 660 0"/>
				<button name="button" model="controls.button" color="0.3 0.35 0.45 1" local="400 0 0 0 110 0 0 0 1 640 450 0"/>
				<clip_rect name="frame" model="controls.plain" local="400 0 0 0 110 0 0 0 1 640 450 0">
					<object name="unscaled" local="0.0025 0 0 0 0.0090909 0 0 0 1 -1.6 -4.0909091 0">
						<object name="strip" motion="demo.carousel" local="1 0 0 0 1 0 0 0 1 640 450 0">
							<geometry name="picture_0" model="demo.pic_sea" local="112 0 0 0 84 0 0 0 1 0 0 0"/>
							<geometry name="picture_1" model="demo.pic_sand" local="112 0 0 0 84 0 0 0 1 128 0 0"/>
							<geometry name="picture_2" model="demo.pic_cat_0" local="112 0 0 0 84 0 0 0 1 256 0 0"/>
							<geometry name="picture_3" model="demo.pic_cat_1" local="112 0 0 0 84 0 0 0 1 384 0 0"/>
							<geometry name="picture_4" model="demo.pic_keeper" local="112 0 0 0 84 0 0 0 1 512 0 0"/>
							<geometry name="picture_5" model="demo.pic_page_chest" local="112 0 0 0 84 0 0 0 1 640 0 0"/>
							<geometry name="picture_6" model="demo.pic_page_lamp" local="112 0 0 0 84 0 0 0 1 768 0 0"/>
							<geometry name="picture_7" model="demo.pic_comic_end" local="112 0 0 0 84 0 0 0 1 896 0 0"/>
							<geometry name="picture_8" model="demo.bg_shore" local="112 0 0 0 84 0 0 0 1 1024 0 0"/>
							<geometry name="picture_9" model="demo.bg_chest" local="112 0 0 0 84 0 0 0 1 1152 0 0"/>
							<geometry name="picture_10" model="demo.bg_lighthouse" local="112 0 0 0 84 0 0 0 1 1280 0 0"/>
							<geometry name="picture_11" model="demo.pic_sea" local="112 0 0 0 84 0 0 0 1 1408 0 0"/>
							<geometry name="picture_12" model="demo.pic_sand" local="112 0 0 0 84 0 0 0 1 1536 0 0"/>
							<geometry name="picture_13" model="demo.pic_cat_0" local="112 0 0 0 84 0 0 0 1 1664 0 0"/>
							<geometry name="picture_14" model="demo.pic_cat_1" local="112 0 0 0 84 0 0 0 1 1792 0 0"/>
							<geometry name="picture_15" model="demo.pic_keeper" local="112 0 0 0 84 0 0 0 1 1920 0 0"/>
							<geometry name="picture_16" model="demo.pic_page_chest" local="112 0 0 0 84 0 0 0 1 2048 0 0"/>
							<geometry name="picture_17" model="demo.pic_page_lamp" local="112 0 0 0 84 0 0 0 1 2176 0 0"/>
							<geometry name="picture_18" model="demo.pic_comic_end" local="112 0 0 0 84 0 0 0 1 2304 0 0"/>
							<geometry name="picture_19" model="demo.bg_shore" local="112 0 0 0 84 0 0 0 1 2432 0 0"/>
							<geometry name="picture_20" model="demo.bg_chest" local="112 0 0 0 84 0 0 0 1 2560 0 0"/>
							<geometry name="picture_21" model="demo.bg_lighthouse" local="112 0 0 0 84 0 0 0 1 2688 0 0"/>
							<geometry name="picture_22" model="demo.pic_sea" local="112 0 0 0 84 0 0 0 1 2816 0 0"/>
							<geometry name="picture_23" model="demo.pic_sand" local="112 0 0 0 84 0 0 0 1 2944 0 0"/>
							<geometry name="picture_24" model="demo.pic_cat_0" local="112 0 0 0 84 0 0 0 1 3072 0 0"/>
							<geometry name="picture_25" model="demo.pic_cat_1" local="112 0 0 0 84 0 0 0 1 3200 0 0"/>
						</object>
					</object>
				</clip_rect>
				<button name="left" model="controls.button" local="60 0 0 0 40 0 0 0 1 400 320 0"/>
				<button name="right" model="controls.button" local="60 0 0 0 40 0 0 0 1 880 320 0"/>
				<geometry name="left_arrow" model="demo.mg_arrow" local="0 28 0 -28 0 0 0 0 1 400 320 -1"/>
				<geometry name="right_arrow" model="demo.mg_arrow" local="0 -28 0 28 0 0 0 0 1 880 320 -1"/>
			</object>
			<object name="game_music">
				<text name="title" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Music" local="1 0 0 0 1 0 0 0 1 640 660 0"/>
				<button name="button" model="controls.button" color="0.3 0.35 0.45 1" local="680 0 0 0 340 0 0 0 1 640 400 0"/>
				<button_text name="play_0" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" alignment="cc" text="Track 1" local="1 0 0 0 1 0 0 0 1 370 500 0">
					<geometry name="lamp" marker="pushed" model="controls.plate" color="1 0.85 0.4 1" local="16 0 0 0 16 0 0 0 1 -30 12 0"/>
					<slider name="track" min="0" max="100" local="1 0 0 0 1 0 0 0 1 470 20 0">
						<geometry name="bar" object="track" model="controls.track" color="0.4 0.4 0.4 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
						<geometry name="thumb" object="button" model="controls.thumb" color="1 0.85 0.4 1" local="0.8 0 0 0 0.8 0 0 0 1 -92 0 -1"/>
					</slider>
				</button_text>
				<button_text name="play_1" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" alignment="cc" text="Track 2" local="1 0 0 0 1 0 0 0 1 370 420 0">
					<geometry name="lamp" marker="pushed" model="controls.plate" color="1 0.85 0.4 1" local="16 0 0 0 16 0 0 0 1 -30 12 0"/>
					<slider name="track" min="0" max="100" local="1 0 0 0 1 0 0 0 1 470 20 0">
						<geometry name="bar" object="track" model="controls.track" color="0.4 0.4 0.4 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
						<geometry name="thumb" object="button" model="controls.thumb" color="1 0.85 0.4 1" local="0.8 0 0 0 0.8 0 0 0 1 -92 0 -1"/>
					</slider>
				</button_text>
				<button_text name="play_2" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" alignment="cc" text="Track 3" local="1 0 0 0 1 0 0 0 1 370 340 0">
					<geometry name="lamp" marker="pushed" model="controls.plate" color="1 0.85 0.4 1" local="16 0 0 0 16 0 0 0 1 -30 12 0"/>
					<slider name="track" min="0" max="100" local="1 0 0 0 1 0 0 0 1 470 20 0">
						<geometry name="bar" object="track" model="controls.track" color="0.4 0.4 0.4 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
						<geometry name="thumb" object="button" model="controls.thumb" color="1 0.85 0.4 1" local="0.8 0 0 0 0.8 0 0 0 1 -92 0 -1"/>
					</slider>
				</button_text>
				<button_text name="play_3" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" alignment="cc" text="Track 4" local="1 0 0 0 1 0 0 0 1 370 260 0">
					<geometry name="lamp" marker="pushed" model="controls.plate" color="1 0.85 0.4 1" local="16 0 0 0 16 0 0 0 1 -30 12 0"/>
					<slider name="track" min="0" max="100" local="1 0 0 0 1 0 0 0 1 470 20 0">
						<geometry name="bar" object="track" model="controls.track" color="0.4 0.4 0.4 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
						<geometry name="thumb" object="button" model="controls.thumb" color="1 0.85 0.4 1" local="0.8 0 0 0 0.8 0 0 0 1 -92 0 -1"/>
					</slider>
				</button_text>
			</object>
			<object name="extra_game">
				<text name="title" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Bonus chapter" local="1 0 0 0 1 0 0 0 1 640 660 0"/>
				<button name="button" model="controls.button" color="0.3 0.35 0.45 1" local="300 0 0 0 160 0 0 0 1 640 450 0"/>
				<geometry name="picture" model="demo.bg_lighthouse" local="200 0 0 0 150 0 0 0 1 640 450 -1"/>
				<button_text name="play" model="controls.line" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" alignment="cc" text="Play the bonus chapter" local="1 0 0 0 1 0 0 0 1 440 200 0"/>
			</object>
			<object name="bonus">
				<text name="title" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Bonus games" local="1 0 0 0 1 0 0 0 1 640 660 0"/>
				<button name="button" model="controls.button" color="0.3 0.35 0.45 1" local="400 0 0 0 110 0 0 0 1 640 450 0"/>
				<clip_rect name="frame" model="controls.plain" local="400 0 0 0 110 0 0 0 1 640 450 0">
					<object name="unscaled" local="0.0025 0 0 0 0.0090909 0 0 0 1 -1.6 -4.0909091 0">
						<object name="strip" motion="demo.carousel" local="1 0 0 0 1 0 0 0 1 640 450 0">
							<geometry name="picture_0" model="demo.pic_sea" local="112 0 0 0 84 0 0 0 1 0 0 0"/>
							<geometry name="picture_1" model="demo.pic_sand" local="112 0 0 0 84 0 0 0 1 128 0 0"/>
							<geometry name="picture_2" model="demo.pic_cat_0" local="112 0 0 0 84 0 0 0 1 256 0 0"/>
							<geometry name="picture_3" model="demo.pic_cat_1" local="112 0 0 0 84 0 0 0 1 384 0 0"/>
						</object>
					</object>
				</clip_rect>
				<button name="left" model="controls.button" local="60 0 0 0 40 0 0 0 1 400 320 0"/>
				<button name="right" model="controls.button" local="60 0 0 0 40 0 0 0 1 880 320 0"/>
				<geometry name="left_arrow" model="demo.mg_arrow" local="0 28 0 -28 0 0 0 0 1 400 320 -1"/>
				<geometry name="right_arrow" model="demo.mg_arrow" local="0 -28 0 28 0 0 0 0 1 880 320 -1"/>
				<text name="name" font_id="0" text_color="1 1 1 1" model="controls.line" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 440 350 0"/>
				<button_text name="play" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" alignment="cc" text="Play" local="1 0 0 0 1 0 0 0 1 520 200 0"/>
			</object>
			<geometry name="locked" model="controls.plate" color="0 0 0 0.7" sort="5" local="700 0 0 0 540 0 0 0 1 290 100 0"/>
			<button_text name="lock" marker="bonus_lock" model="controls.item" font_id="1" normal_font="1" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" alignment="cc" text="Locked" sort="6" local="1 0 0 0 1 0 0 0 1 520 130 0"/>
		</object>
	</resource>
</resources>
